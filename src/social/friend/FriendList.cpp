/*
 * Shows the player's friends as rows and runs coin gifts and releases for them. Show requests the
 * data, and after a successful reply UpdateList rebuilds the rows from GameData, not from the
 * reply message. A gift passes through CheckSendFriendHeart, a rewarded advertisement and
 * SendFriendHeart in that order, while sendCoinUserId carries the friend's id across the
 * advertisement. Update counts the server's waiting time down from lastDate and switches the gift
 * buttons when the wait begins or ends.
 */
#include "social/friend/FriendList.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "api/Client.h"
#include "api/protocol/breakFriend.h"
#include "api/protocol/checkSendFriendHeart.h"
#include "api/protocol/getFriendInfo.h"
#include "api/protocol/sendFriendHeart.h"
#include "data/ConstLanguage.h"
#include "data/GameData.h"
#include "data/ProtocolCodes.h"
#include "data/model/userData.h"
#include "data/model/userFriend.h"
#include "data/model/userInfo.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Time.h"
#include "foundation/Debug.h"
#include "foundation/TextFormat.h"
#include "platform/Reachability.h"
#include "services/ads/AdsManager.h"
#include "services/audio/AudioManager.h"
#include "social/friend/FriendListItem.h"
#include "social/friend/FriendNewFlagReset.h"
#include "social/friend/FriendScreenLayout.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

namespace {

// Type values for SendFriendHeart, after a finished and after a failed advertisement. A failed one
// therefore still leads to a send request; a skipped one doesn't.
constexpr int kGiftWatched = 21;
constexpr int kGiftAdFailed = 11;

void ShowError(ClientBase::RESULTTYPE result, const ClientBase::ProtocolPtr& message) {
  MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
}

}  // namespace

double FriendList::Now() {
  return engine::Time::realtimeSinceStartup();
}

void FriendList::Show(OnFinishDelegate finish) {
  onFinish = std::move(finish);
  // Gives RestSeconds a starting point; Update stays idle until UpdateList sets Inited.
  lastDate = Now();
  Client* client = Client::Instance();
  if (!client) return;
  if (client->GetFriendInfo(mallowfen::protocol::codes::getFriendInfo::list,
                            IndicatorReply(this, &FriendList::OnFriendInfo)))
    Indicator::Show(1.0f);
}

void FriendList::OnFriendInfo(ClientBase::RESULTTYPE result,
                              std::shared_ptr<mallowfen::protocol::getFriendInfo> message) {
  if (result != ClientBase::SUCCESS) return ShowError(result, message);
  UpdateList();
}

// Rebuilds all rows, so pointers to old rows must not be kept across this call. It runs after a
// successful friend info, gift or release reply.
void FriendList::UpdateList() {
  Inited = false;
  hasNew = false;
  // Also ends a gift in progress: OnWatchedVideo sends nothing for an empty id.
  sendCoinUserId.clear();
  if (goParent) friendui::ClearRows(*goParent);
  friendListItems.clear();

  const auto& info = GameData::Instance()._userInfo;
  const auto& user = GameData::Instance()._userData;
  // Without user info the list is null: the count reads 0 and goNothing appears.
  std::shared_ptr<userFriendList> list = info ? info->userFriendList : nullptr;
  const int count = list ? static_cast<int>(list->size()) : 0;
  if (txtListCount)
    txtListCount->text =
        mallowfen::Format(ConstLanguage::friendListCount, count, user ? user->maxFriendCnt : 0);
  if (list && goParent) {
    int index = 0;
    for (const std::shared_ptr<userFriend>& f : *list) {
      // Null entries use up no index: for a friend, a null and another friend, the rows get 0 and
      // 1.
      if (!f) continue;
      FriendListItem& row =
          engine::Instantiate(friendui::Named(prefabFriendListItem, index++), *goParent);
      // The callbacks hold a Ref to the list, so a call that comes after the list has gone does
      // nothing.
      row.SetData(
          f,
          [self = engine::Ref<FriendList>(this)](std::shared_ptr<userFriend> target) {
            if (FriendList* l = self.get()) l->SendHeartFriend(std::move(target));
          },
          [self = engine::Ref<FriendList>(this)](std::shared_ptr<userFriend> target) {
            if (FriendList* l = self.get()) l->ReleaseFriend(std::move(target));
          });
      if (f->isNew) hasNew = true;
      friendListItems.emplace_back(&row);
    }
  }
  // Takes the server's value without the time gone since; the next Update works from RestSeconds
  // and corrects the rows if the result differs.
  enableAd = !user || user->remainSecH <= 0;
  // Needed even when enableAd keeps its value: the rows are new, and Update sets them only on a
  // change.
  ChangeAdState(enableAd);
  if (goNothing) goNothing->SetActive(friendListItems.empty());
  Inited = true;
}

void FriendList::ChangeAdState(bool enable) {
  for (const engine::Ref<FriendListItem>& row : friendListItems)
    if (FriendListItem* item = row.get()) item->ChangeHeartSend(enable);
}

// Part seconds don't count as elapsed. With remainSecH at 90 and 12.7 seconds gone, elapsed is 12
// and the result 78; from 90 seconds on it is 0. Without user data there is no wait.
int FriendList::RestSeconds() const {
  const auto& user = GameData::Instance()._userData;
  if (!user) return 0;
  const auto elapsed = static_cast<long long>(std::floor(Now() - lastDate));
  return static_cast<int>(std::max<long long>(0, user->remainSecH - std::max(0LL, elapsed)));
}

void FriendList::Update() {
  if (!Inited) return;
  const bool before = enableAd;
  if (const auto& user = GameData::Instance()._userData; user && user->updateFriend) {
    // A fresh server value starts the count again.
    user->updateFriend = false;
    // Must come before RestSeconds, or the old elapsed time would be taken off the new value: a
    // fresh 600 with lastDate 30 seconds back would give 570.
    lastDate = Now();
  }
  const int rest = RestSeconds();
  enableAd = rest == 0;
  if (rest > 0 && txtAdTime)
    txtAdTime->text =
        mallowfen::Format(ConstLanguage::friendCoinRemain, mallowfen::Countdown(rest));
  // The prompt and the countdown occupy the same place, so exactly one of them is active.
  if (goAdText) goAdText->SetActive(enableAd);
  if (txtAdTime) txtAdTime->node().SetActive(!enableAd);
  // Rows are touched only when the wait begins or ends, not on each update.
  if (enableAd != before) ChangeAdState(enableAd);
}

// --- Gifts

void FriendList::SendHeartFriend(std::shared_ptr<userFriend> f) {
  Client* client = Client::Instance();
  if (!f || f->userId.empty() || !client) return;
  // The user id travels with the reply handler, which needs it to know whom the gift is for.
  if (client->CheckSendFriendHeart(
          f->userId, IndicatorReply(this, &FriendList::OnCheckSendFriendHeart, f->userId)))
    Indicator::Show(1.0f);
}

void FriendList::OnCheckSendFriendHeart(
    ClientBase::RESULTTYPE result,
    std::shared_ptr<mallowfen::protocol::checkSendFriendHeart> message, std::string userId) {
  if (result != ClientBase::SUCCESS) return ShowError(result, message);
  // Stored only after the server has agreed to the gift; OnWatchedVideo reads it once the
  // advertisement is over.
  sendCoinUserId = std::move(userId);
  WatchMovie();
}

void FriendList::WatchMovie() {
  // An offline player gets the network dialog here and doesn't reach the Failed branch below,
  // which would send the gift.
  if (!platform::Reachability::Shared().IsReachable()) {
    MenuPopup::ShowDialogOK("", ConstLanguage::networkError, nullptr, false);
    return;
  }
  popupsound::Button();
  AdsManager* ads = AdsManager::Instance();
  if (!ads) {
    Debug::LogWarning("friends: no advertisement service: the gift waits");
    return;
  }
  // The result can come after the popup has closed, hence the Ref and the test for null.
  ads->ShowRewardedAd(5.0f, [self = engine::Ref<FriendList>(this)](AdsManager::AdsResult r) {
    FriendList* list = self.get();
    if (!list) return;
    switch (r) {
      case AdsManager::AdsResult::Finished:
        list->OnWatchedVideo(kGiftWatched);
        break;
      case AdsManager::AdsResult::Failed:
        list->OnWatchedVideo(kGiftAdFailed);
        break;
      case AdsManager::AdsResult::Skipped:
        // No gift is sent; the music starts again after half a second. The Ref is passed as an
        // argument because a coroutine keeps its parameters in its own frame, while captures would
        // go with the lambda object.
        list->StartRoutine([](engine::Ref<FriendList> l) -> engine::Routine {
          co_await engine::Wait{0.5f};
          if (FriendList* target = l.get()) target->PlayBgm();
        }(self));
        break;
      case AdsManager::AdsResult::None:
        break;
    }
  });
}

void FriendList::OnWatchedVideo(int type) {
  Client* client = Client::Instance();
  if (!client || sendCoinUserId.empty()) return;
  if (client->SendFriendHeart(sendCoinUserId, type,
                              IndicatorReply(this, &FriendList::OnSendFriendHeart)))
    Indicator::Show(1.0f);
}

void FriendList::OnSendFriendHeart(ClientBase::RESULTTYPE result,
                                   std::shared_ptr<mallowfen::protocol::sendFriendHeart> message) {
  if (result != ClientBase::SUCCESS) return ShowError(result, message);
  // Restarts the count at this reply, before UpdateList and the next Update work with the wait.
  lastDate = Now();
  PlayBgm();
  UpdateList();
}

void FriendList::PlayBgm() {
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayBGM("BGM_01", GameData::Instance().enableBgmIntro);
}

// --- Release

void FriendList::ReleaseFriend(std::shared_ptr<userFriend> f) {
  // The player has already confirmed: the row's OnRelease calls this only after the dialog was
  // answered with yes.
  Client* client = Client::Instance();
  if (!f || f->userId.empty() || !client) return;
  if (client->BreakFriend(f->userId, IndicatorReply(this, &FriendList::OnBreakFriend)))
    Indicator::Show(1.0f);
}

// lastDate is left alone, so a running gift wait goes on through the rebuild.
void FriendList::OnBreakFriend(ClientBase::RESULTTYPE result,
                               std::shared_ptr<mallowfen::protocol::breakFriend> message) {
  if (result != ClientBase::SUCCESS) return ShowError(result, message);
  UpdateList();
}

// --- Leaving

void FriendList::ResetNewFlag() {
  // hasNew comes from the rows of the last UpdateList, so a list without new friends sends no
  // request.
  if (hasNew) FriendNewFlagReset::Send(mallowfen::protocol::codes::resetNewFlg::flg_friend_list);
}

// Leaves through the finish callback, which for FriendMenu closes the whole popup stack; OnReturn
// closes this popup alone.
void FriendList::OnClose() {
  popupsound::Button();
  ResetNewFlag();
  // Copied first, so that the call below doesn't depend on this popup still existing after Close.
  OnFinishDelegate finish = onFinish;
  Close();
  if (finish) finish();
}

void FriendList::OnReturn() {
  popupsound::Button();
  ResetNewFlag();
  Close();
}

engine::Template<FriendList> FriendListTemplate() {
  return {"FriendList", [](engine::Node& root) -> FriendList& {
            auto& self = root.AddComponent<FriendList>();
            self.prefabFriendListItem = FriendListItemTemplate();
            // Frame takes the close and return handlers and gives back the text that UpdateList
            // fills with the friend count.
            self.txtListCount = &friendui::Frame(
                root, "", [&self] { self.OnClose(); }, [&self] { self.OnReturn(); });
            self.goParent = &friendui::List(root, "list", {.pos = {0, 50}, .size = {600, 740}});
            self.goNothing = &friendui::Note(
                root, "goNothing", {.pos = {0, 250}, .size = {560, 80}}, "フレンドがいません。");
            self.goAdText = &popupui::Text(root, "goAdText", {.pos = {0, -362}, .size = {580, 64}},
                                           22, "CMを見てフレンドにコインを送ろう！")
                                 .node();
            self.txtAdTime =
                &popupui::Text(root, "txtAdTime", {.pos = {0, -362}, .size = {580, 64}}, 22);
            // Hidden at first because it lies over goAdText; Update chooses between them.
            self.txtAdTime->node().SetActive(false);
            return self;
          }};
}
