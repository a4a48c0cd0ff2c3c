/*
 * Drives the home tab from shared state: each frame it reads the player's record in GameData and
 * refreshes badges, event buttons, the member card and the dialog queue. Server replies therefore
 * mostly store data or open a popup, and what they store shows up on a later frame. Button
 * handlers play a sound, then open a popup directly or send a request whose reply handler opens
 * it. The game start runs as a chain, from the match reset through the mode selection, the heart
 * check and the item selection to Main, with the choices kept in GameData. Callbacks that can
 * outlive the tab hold an engine::Ref and check it before use.
 */
#include "home/Home.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <utility>

#include "api/Client.h"
#include "api/protocol/getMultiBasicEventInfo.h"
#include "api/protocol/getMultiServerInfo.h"
#include "api/protocol/getPictureMatchInfo.h"
#include "api/protocol/getPresentBoxInfo.h"
#include "api/protocol/getSnsFriendInviteInfo.h"
#include "api/protocol/playVideo.h"
#include "api/protocol/useHeartItem.h"
#include "app/Main.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "data/master/MstIdolIntimacyLv.h"
#include "data/master/MstPushNotification.h"
#include "data/model/EventRecords.h"
#include "data/model/Intimacy.h"
#include "data/model/userData.h"
#include "data/model/userFriend.h"
#include "data/model/userGameRecord.h"
#include "data/model/userIconBudge.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Routine.h"
#include "foundation/ConstDefine.h"
#include "foundation/Debug.h"
#include "home/HomeServices.h"
#include "home/btn_adv.h"
#include "home/introduction/Tutorial.h"
#include "services/audio/AudioManager.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/MenuPopup.h"
#include "ui/card/Common_Card.h"
#include "ui/number/ImageNumber.h"

namespace {

void ButtonSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

// Gives a borrowed pointer that is null while no player record is loaded, so callers test it
// before reading.
userData* User() {
  return GameData::Instance()._userData.get();
}

// A failed reply: the error dialog with no follow-up.
void ShowError(ClientBase::RESULTTYPE result, ClientBase::ProtocolPtr message) {
  MenuPopup::ShowAPIErrorDialog(result, std::move(message), nullptr, false);
}

// The popup on top of the stack, if any.
AbstractPopup* TopOf(const MenuPopup& manager) {
  return manager.goStack.empty() ? nullptr : manager.goStack.back().get();
}

}  // namespace

// --- Life

void Home::Awake() {
  // The hashes must come from the same names that are later passed to Play, because GoToState
  // compares by hash but plays by name.
  hash_lockbox_move = engine::Animator::StringToHash(kLockboxMove);
  hash_lockbox_stop = engine::Animator::StringToHash(kLockboxStop);
  hash_pelmanism_move = engine::Animator::StringToHash(kPelmanismMove);
  hash_pelmanism_stop = engine::Animator::StringToHash(kPelmanismStop);
  if (event13thSpecial.btn) event13thSpecial.btn->SetActive(false);
  // A generator assigned before Awake is kept.
  if (!randomRange) {
    // std::function copies its target, so the engine sits behind a shared_ptr: copies then advance
    // one common random sequence instead of each repeating the same one.
    randomRange = [rng = std::make_shared<std::mt19937>(std::random_device{}())](int lo, int hi) {
      return std::uniform_int_distribution<int>(lo, hi)(*rng);
    };
  }
}

void Home::Start() {
  if (debug) debug->SetActive(false);
}

// --- Show

void Home::Show(bool active) {
  // The contents are filled in before the node is switched on at the end. Hiding only stops the
  // member's voice, then switches off the node and the carousel.
  if (active) {
    // Pictures are shared handles: one nothing holds any more is freed by
    // itself, so there is nothing to unload here.
    PlayHomeBgm();
    // A fresh record starts with isAction false, so an animation cut short by hiding the tab
    // cannot leave taps blocked.
    tapAction = std::make_shared<TapAction>();
    SetLocalNotification();
    UpdateCardImage();
    ShowIntimacy();
    CheckInvitation();
    ShowFirstNavi();
  } else if (AudioManager* audio = AudioManager::Instance()) {
    audio->StopMemberVoice();
  }
  node().SetActive(active);
  if (adArea) adArea->Show(active);
}

// Only the carousel's flag is cleared here; the items it already holds are not touched.
void Home::ResetBanner() {
  if (adArea) adArea->isSet = false;
}

// The card chosen for the home screen wins when it has a positive cardId; otherwise the favourite
// card's member is used. The result is 0 when there is neither, or no player record.
int Home::homeCardMemberId() const {
  const userData* user = User();
  if (!user) return 0;
  if (user->oshiIdolCardHome && user->oshiIdolCardHome->cardId > 0)
    return user->oshiIdolCardHome->memberId;
  return user->oshiCard ? user->oshiCard->memberId : 0;
}

void Home::PlayHomeBgm() {
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayBGM("BGM_01", GameData::Instance().enableBgmIntro);
}

void Home::ShowIntimacy() {
  if (!imgIntimacy) return;
  const userData* user = User();
  // Level 1 is displayed when the player or the intimacy record is missing.
  imgIntimacy->SetValue(user && user->intimacy ? user->intimacy->level : 1);
}

// Shows the first-play hint when the first game record has a playCnt of 0 or less. A missing or
// empty list, or a null first entry, hides it. Later entries in the list are not looked at.
void Home::ShowFirstNavi() {
  if (!homeGamePlay.firstNavi) return;
  bool show = false;
  if (const auto& info = GameData::Instance()._userInfo) {
    const auto& records = info->userGameRecordList;
    if (records && records->size() > 0) {
      const auto& first = (*records)[0];
      show = first && first->playCnt <= 0;
    }
  }
  homeGamePlay.firstNavi->SetActive(show);
}

void Home::SetLocalNotification() {
  HomeServices& services = HomeServices::Shared();
  // Clearing comes first because this method runs on every show and after a video report; adding
  // without it would pile up duplicates. It also comes before the data checks, so old reminders go
  // even when no new ones can be planned.
  if (services.clearNotifications) services.clearNotifications();
  MasterData* master = MasterData::Instance();
  const userData* user = User();
  if (!master || !master->mstPushNotificationList || !user || !services.addNotification) return;
  struct Row {
    int id;
    int counter;
    bool allowed;
  };
  // Each row pairs a record id in the notification master with the player's counter in seconds.
  // The second row also depends on needDispButton, the same switch that hides the ad heart button
  // in UpdateAds.
  const Row rows[] = {{1, user->remainSecR, true},
                      {2, user->remainSecW, GameData::Instance().needDispButton},
                      {3, user->remainSecB1, true},
                      {4, user->remainSecB2, true}};
  for (const Row& row : rows) {
    // A counter of 0 or less has nothing left to wait for. For example, counters of 600, 0, 0 and
    // 30 plan only rows 1 and 4, with delays of 600 and 30.
    if (row.counter <= 0 || !row.allowed) continue;
    auto record = master->mstPushNotificationList->FindById(row.id);
    if (!record) continue;
    services.addNotification(record->title, record->body, 1, row.counter, record->notificationId);
  }
}

// Runs on each show. The hook fills both ids and reports whether there was an invitation; one with
// either id empty is dropped without a request.
void Home::CheckInvitation() {
  HomeServices& services = HomeServices::Shared();
  if (!services.takeInvitation) return;
  std::string userId;
  std::string transactionId;
  if (!services.takeInvitation(userId, transactionId)) return;
  if (userId.empty() || transactionId.empty()) return;
  Client* client = Client::Instance();
  if (!client) return;
  // The indicator appears only when the client reports that the request was sent, since otherwise
  // no reply would follow.
  if (client->GetSnsFriendInviteInfo(userId, transactionId,
                                     IndicatorReply(this, &Home::OnInviteInfo)))
    Indicator::Show(1.0f);
}

// Opens no popup itself: it stores the invitation in the player record, and DispDialog shows it
// once the entries ahead of it in the queue are done.
void Home::OnInviteInfo(ClientBase::RESULTTYPE result,
                        std::shared_ptr<mallowfen::protocol::getSnsFriendInviteInfo> message) {
  if (result != ClientBase::SUCCESS || !message) return ShowError(result, message);
  if (userData* user = User()) {
    user->inviteFriend = message->inviteFriend;
    user->inviteFriendMsg = message->inviteFriendMsg;
  }
}

// --- Every frame

void Home::Update() {
  UpdateBadges();
  if (const userData* user = User(); user && homeGamePlay.bonusTime)
    homeGamePlay.bonusTime->SetActive(user->isBonusTime);
  UpdateEvents();
  DispDialog();
  UpdateCardImage();
}

// A badge whose record is missing from the list keeps its present state; only a record that is
// found switches its icon.
void Home::UpdateBadges() {
  const auto& info = GameData::Instance()._userInfo;
  if (!info || !info->userIconBudgeList) return;
  const userIconBudgeList& badges = *info->userIconBudgeList;
  auto showBy = [&badges](const engine::Ref<engine::Node>& icon, userIconBudge::iconBadgeTypes t) {
    auto record = badges.FindById(t);
    if (record && icon) icon->SetActive(record->dispCnt > 0);
  };
  showBy(imgNewPresentIcon, userIconBudge::badge_present);
  showBy(imgNewMissionIcon, userIconBudge::badge_mission);
  // Three records share the friend icon, so their counts are added: 0 friends, 2 pending and 1
  // present make 3, and the icon is lit. A missing record adds nothing.
  int friends = 0;
  for (auto t : {userIconBudge::badge_friend, userIconBudge::badge_pending,
                 userIconBudge::badge_friend_present}) {
    if (auto record = badges.FindById(t)) friends += record->dispCnt;
  }
  if (imgNewFriendIcon) imgNewFriendIcon->SetActive(friends > 0);
}

namespace {

// Moves the animator to `hash` (by its state name) unless it is there.
void GoToState(engine::Animator* animator, int hash, const char* name) {
  // The callers run every frame, and playing a state again would restart it from its beginning, so
  // a state already reached is left alone.
  if (!animator || animator->currentStateHash() == hash) return;
  animator->Play(name);
}

void ShowButton(const engine::Ref<engine::Node>& btn, bool shown) {
  if (btn) btn->SetActive(shown);
}

}  // namespace

void Home::ShowLockBox(int value) {
  ShowButton(eventLockBox.btn, value > 0);
  if (value <= 0) return;
  // The server's value picks a picture: 1 and 3 share the first, 2 is the
  // second. A value past the pictures takes the last one rather than
  // reading beyond them.
  const std::vector<engine::SpritePtr>& icons = eventLockBox.spIcon;
  if (eventLockBox.imgButton && !icons.empty()) {
    // Values are one-based while the pictures are zero-based: 1 gives index 0, 2 gives 1, and 3 is
    // sent back to 0. With two pictures, a value of 5 gives index 4, which the next line lowers to
    // 1. The early return for 0 or less keeps the subtraction from going below zero.
    std::size_t index = value == 3 ? 0 : static_cast<std::size_t>(value - 1);
    if (index >= icons.size()) index = icons.size() - 1;
    eventLockBox.imgButton->SetSprite(icons[index]);
  }
  // The effect belongs to value 2 alone, and only value 3 uses the still animation; any other
  // positive value plays the moving one.
  if (eventLockBox.goFx) eventLockBox.goFx->SetActive(value == 2);
  if (value == 3) {
    GoToState(eventLockBox.animator.get(), hash_lockbox_stop, kLockboxStop);
  } else {
    GoToState(eventLockBox.animator.get(), hash_lockbox_move, kLockboxMove);
  }
}

// Without a player record the buttons keep their last state rather than being hidden.
void Home::UpdateEvents() {
  const userData* user = User();
  if (!user) return;
  ShowLockBox(user->needDispLockbox);
  ShowButton(eventPelmanism.btn, user->needDispPictureMatching);
  if (user->needDispPictureMatching) {
    // The button stays visible when no openings remain, but its animation rests.
    if (user->remainOpenCnt <= 0) {
      GoToState(eventPelmanism.animator.get(), hash_pelmanism_stop, kPelmanismStop);
    } else {
      GoToState(eventPelmanism.animator.get(), hash_pelmanism_move, kPelmanismMove);
    }
  }
  ShowButton(eventLottery.btn, user->needDispLottery);
  ShowButton(eventChallenge.btn, user->needDispMinChalle);
  ShowButton(eventGrandPrix.btn, user->needDispGp);
  ShowButton(eventHighAndLow.btn, user->needDispHighLow);
  ShowButton(event13thSpecial.btn, user->needDispIdol13thGen);
}

// Called on show and every frame, so homeCardId remembers the last card handled and the costly
// part runs only on a change. It starts at -1, which matches neither a real card nor the 0 that
// stands for the default picture, so the first pass always goes through.
void Home::UpdateCardImage() {
  if (!common_card) return;
  GameData& data = GameData::Instance();
  const userData* user = User();
  if (data.enableDownloadBundle) {
    if (!user) return;
    int cardId = user->oshiCard ? user->oshiCard->cardId : 0;
    // The intimacy button shows with the favourite card, or with a home card of the same member. A
    // home card of another member hides it, because the level on display belongs to the favourite
    // member.
    bool intimacy = true;
    if (user->oshiIdolCardHome && user->oshiIdolCardHome->cardId > 0) {
      cardId = user->oshiIdolCardHome->cardId;
      intimacy = user->oshiCard && user->oshiIdolCardHome->memberId == user->oshiCard->memberId;
    }
    if (btnIntimacy) btnIntimacy->SetActive(intimacy);
    if (cardId == homeCardId) return;
    homeCardId = cardId;
    MasterData* master = MasterData::Instance();
    if (!master || !master->mstIdolCardList) return;
    auto card = master->mstIdolCardList->FindByCardId(cardId);
    // The card is set only when the widget holds no record or a different one, which avoids
    // loading the same picture twice.
    if (card && (!common_card->mst || common_card->mst->cardId != card->cardId))
      common_card->SetCardData(card, nullptr, nullptr, nullptr, false);
  } else if (homeCardId != 0) {
    // Going back to 0 loads the default picture once, and makes a real card id count as a change
    // when downloaded bundles are enabled again.
    homeCardId = 0;
    if (btnIntimacy) btnIntimacy->SetActive(false);
    common_card->LoadDefaultImage();
  }
}

// --- The ad heart button

void Home::UpdateAds(MenuDate now, MenuDate lastDate) {
  if (!btnAdv) return;
  GameData& data = GameData::Instance();
  if (!data.needDispButton) {
    btnAdv->SetActive(false);
    return;
  }
  btnAdv->SetActive(true);
  const userData* user = User();
  if (!user) return;
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - lastDate).count();
  if (user->heart >= 5) {
    btnAdv->SetMode(btn_adv::DISABLE);
    return;
  }
  // remainSecW is the count as it stood at lastDate, so the time since then is taken off. With 300
  // on the counter and 120 seconds elapsed, the button waits with 180; after 400 seconds the
  // result of -100 becomes 0 and the button is enabled.
  long long remaining = static_cast<long long>(user->remainSecW) - elapsed;
  if (remaining < 0) remaining = 0;
  if (remaining >= 1) {
    btnAdv->SetMode(btn_adv::WAIT);
    btnAdv->SetWaitTime(static_cast<int>(remaining));
  } else {
    btnAdv->SetMode(btn_adv::ENABLE);
  }
}

void Home::OnWatchMovie() {
  HomeServices& services = HomeServices::Shared();
  // An unset reachability hook counts as being online.
  if (services.networkReachable && !services.networkReachable()) {
    MenuPopup::ShowDialogOK("", "ネットワークが利用できません。", nullptr, false);
    return;
  }
  ButtonSound();
  // The ad can end after this tab is destroyed, so the callback holds a Ref and gives up when it
  // is empty.
  engine::Ref<Home> self(this);
  auto onResult = [self](HomeServices::AdsResult result) {
    Home* home = self.get();
    if (!home) return;
    switch (result) {
      case HomeServices::AdsResult::Finished:
        home->ReportVideo(20);
        break;
      case HomeServices::AdsResult::Skipped:
        // The tab is passed to the coroutine as a parameter, not captured: parameters are copied
        // into the coroutine frame, while captures live in the temporary lambda object, which is
        // gone by the time the wait ends. The Ref is checked again after the half second for the
        // same reason as above.
        home->StartRoutine([](engine::Ref<Home> h) -> engine::Routine {
          co_await engine::Wait{0.5f};
          if (Home* target = h.get()) target->PlayHomeBgm();
        }(self));
        break;
      case HomeServices::AdsResult::Failed: {
        // The report is sent only when the player confirms the dialog, with type 10 instead of the
        // 20 sent after a finished ad.
        auto onOk = [self] {
          if (Home* target = self.get()) target->ReportVideo(10);
        };
        const std::string msg =
            "クイックハート回復！\nハートを2回復しました。\n\n<size=20>※ハートは５以上増えません。<"
            "/"
            "size>";
        if (HomeServices::Shared().showRewardedQuick) {
          HomeServices::Shared().showRewardedQuick(msg, onOk);
        } else {
          MenuPopup::ShowDialogOK("", msg, onOk, false);
        }
        break;
      }
      case HomeServices::AdsResult::None:
        break;
    }
  };
  if (services.showRewardedAd) {
    services.showRewardedAd(5.0f, onResult);
  } else {
    // With no ad service registered, the failed path runs at once, so the button still leads to
    // the dialog and the report.
    onResult(HomeServices::AdsResult::Failed);
  }
}

void Home::ReportVideo(int type) {
  Client* client = Client::Instance();
  if (!client) return;
  if (client->PlayVideo(type, IndicatorReply(this, &Home::OnPlayVideo))) Indicator::Show(1.0f);
}

// Success is accepted without a message because nothing is read from it. The music is started
// again after the ad, and the reminders are planned anew from the current counters.
void Home::OnPlayVideo(ClientBase::RESULTTYPE result,
                       std::shared_ptr<mallowfen::protocol::playVideo> message) {
  if (result != ClientBase::SUCCESS) return ShowError(result, message);
  PlayHomeBgm();
  SetLocalNotification();
}

// --- The member

void Home::OnTapMember() {
  // A tap during a running animation is ignored entirely, voice included.
  if (tapAction && tapAction->isAction) return;
  const userData* user = User();
  // The home card's intimacy level is preferred when it is above 0, then the favourite's; with
  // neither, level 0 is looked up.
  int level = 0;
  if (user && user->intimacyHome && user->intimacyHome->level > 0) {
    level = user->intimacyHome->level;
  } else if (user && user->intimacy) {
    level = user->intimacy->level;
  }
  // n is the number of voices unlocked, counted from id 37. Without a level row it stays 6, giving
  // ids 37 to 42; a voiceIndex of 4 gives n = 10 and ids 37 to 46.
  int n = 6;
  if (MasterData* master = MasterData::Instance(); master && master->mstIdolIntimacyLvList) {
    if (auto row = master->mstIdolIntimacyLvList->FindByLevel(level)) n = row->voiceIndex + 6;
  }
  // Keeps the range passed to randomRange valid: the uniform distribution requires its upper
  // bound, n - 1, to be no lower than 0.
  if (n < 1) n = 1;
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayMemberVoice(37 + randomRange(0, n - 1));

  // The voice needs no card, but the animation does, so a missing card ends the tap here.
  if (!tapAction || tapAction->isAction || !common_card) return;
  tapAction->isAction = true;
  const int r = randomRange(0, 99);
  // Of the 100 possible draws, the ten multiples of 10 (0, 10, up to 90) shake the card and the
  // other 90 punch its scale.
  tapAction->type = r % 10 != 0 ? Tap_PunchScale : Tap_ShakePosition;
  engine::Node& card = common_card->node();
  engine::Ref<Home> self(this);
  auto done = [self] {
    if (Home* home = self.get()) home->OnCompletedTapAction();
  };
  if (tapAction->type == Tap_PunchScale) {
    engine::Tweens::PunchScale(card, {punchScale.x, punchScale.y, 0}, punchScale.time)
        .SetDelay(punchScale.delay)
        .OnComplete(done);
  } else {
    engine::Tweens::ShakePosition(card, {shakePosition.x, shakePosition.y, 0}, shakePosition.time)
        .OnComplete(done);
  }
}

// Frees the tap lock, then writes the card's resting scale or position outright, so no leftover
// from the tween builds up over repeated taps. These constants must match the card's normal
// layout, or it would jump after a tap.
void Home::OnCompletedTapAction() {
  if (!tapAction) return;
  tapAction->isAction = false;
  if (!common_card) return;
  engine::Node& card = common_card->node();
  if (tapAction->type == Tap_PunchScale) {
    card.transform().localScale = {1.28f, 1.28f, 1};
  } else {
    card.transform().localPosition = {0, -50, 0};
  }
}

// --- Buttons

void Home::OnMenu() {
  ButtonSound();
  MenuPopup::ShowMenu();
}

void Home::OnNotice() {
  ButtonSound();
  MenuPopup::ShowNotice();
}

void Home::OnEvent() {
  ButtonSound();
  MenuPopup::ShowEvent();
}

void Home::OnPresentBox() {
  ButtonSound();
  Client* client = Client::Instance();
  if (!client) return;
  if (client->GetPresentBoxInfo(0, IndicatorReply(this, &Home::OnPresentBoxInfo)))
    Indicator::Show(1.0f);
}

void Home::OnPresentBoxInfo(ClientBase::RESULTTYPE result,
                            std::shared_ptr<mallowfen::protocol::getPresentBoxInfo> message) {
  if (result != ClientBase::SUCCESS || !message) return ShowError(result, message);
  // The two lists go to the popup straight from the reply; the tab keeps no copy.
  MenuPopup::ShowPresentBox(message->userPresentBoxList, message->userFriendPresentBoxList, true);
}

void Home::OnProfile() {
  ButtonSound();
  MenuPopup::ShowProfile();
}

void Home::OnRanking() {
  ButtonSound();
  MenuPopup::ShowRanking();
}

void Home::OnMission() {
  ButtonSound();
  MenuPopup::ShowMission();
}

void Home::OnFriend() {
  ButtonSound();
  MenuPopup::ShowFriendMenu();
}

void Home::OnIntimacyIncentive() {
  ButtonSound();
  const userData* user = User();
  if (!user) return;
  MenuPopup::ShowIntimacyIncentive(user->intimacy, user->memberId);
}

void Home::OnHighAndLow() {
  ButtonSound();
  Client* client = Client::Instance();
  if (!client) return;
  constexpr int type = ConstDefine::BASIC_EVTTYPE_HIGHANDLOW;
  // The event type is bound to the reply as an extra argument, which lets this button and the lock
  // box share OnBasicEventInfo.
  if (client->GetMultiBasicEventInfo(type, IndicatorReply(this, &Home::OnBasicEventInfo, type)))
    Indicator::Show(1.0f);
}

void Home::OnLockBox() {
  ButtonSound();
  Client* client = Client::Instance();
  if (!client) return;
  constexpr int type = ConstDefine::BASIC_EVTTYPE_LOCKBOX;
  if (client->GetMultiBasicEventInfo(type, IndicatorReply(this, &Home::OnBasicEventInfo, type)))
    Indicator::Show(1.0f);
}

// Opens the popup only when the reply carries the block for the event that was asked for;
// otherwise nothing happens.
void Home::OnBasicEventInfo(ClientBase::RESULTTYPE result,
                            std::shared_ptr<mallowfen::protocol::getMultiBasicEventInfo> message,
                            int eventType) {
  if (result != ClientBase::SUCCESS || !message) return ShowError(result, message);
  if (eventType == ConstDefine::BASIC_EVTTYPE_HIGHANDLOW && message->highLowInfo)
    MenuPopup::ShowHighAndLow(message->highLowInfo);
  else if (eventType == ConstDefine::BASIC_EVTTYPE_LOCKBOX && message->lockBoxInfo)
    MenuPopup::ShowLockBox(message->lockBoxInfo);
}

void Home::OnPelmanism() {
  ButtonSound();
  Client* client = Client::Instance();
  if (!client) return;
  if (client->GetPictureMatchInfo(IndicatorReply(this, &Home::OnPictureMatchInfo)))
    Indicator::Show(1.0f);
}

void Home::OnPictureMatchInfo(ClientBase::RESULTTYPE result,
                              std::shared_ptr<mallowfen::protocol::getPictureMatchInfo> message) {
  if (result != ClientBase::SUCCESS || !message) return ShowError(result, message);
  // A board is 3 x 3 (8 cards round the centre) or 5 x 5 (24); a list of
  // any other length has no board.
  std::size_t count = message->pictureCardList ? message->pictureCardList->size() : 0;
  // A missing card list counts as 0 and so ends in the warning below.
  if (count == 8)
    MenuPopup::ShowPelmanismSmall(message->remainDayCnt, message->noticeId, message->remainOpenCnt,
                                  message->pictureCardList);
  else if (count == 24)
    MenuPopup::ShowPelmanismLarge(message->remainDayCnt, message->noticeId, message->remainOpenCnt,
                                  message->pictureCardList);
  else
    Debug::LogWarning("home: a picture-matching board of ", count,
                      " cards fits neither board; nothing opens");
}

void Home::OnGameStart() {
  ButtonSound();
  GameData& data = GameData::Instance();
  // Choices left from the previous match are cleared before any popup opens, so backing out
  // partway cannot carry an old ticket or bonus into the next game.
  data.coinUpTicketId = 0;
  data.cardExpUpTicketId = 0;
  data.useHeartCnt = 0;
  data.narisumashiTicketId = 0;
  data.enableGBT = false;
  data.isMultiPlay = false;
  // The rules tutorial once per installation, the mode selection behind it.
  if (data.instructTutorial && prefabTutorial.build) {
    MenuPopup* manager = MenuPopup::Instance();
    Tutorial* tutorial = manager ? manager->AddChild(nullptr, prefabTutorial) : nullptr;
    if (tutorial) {
      // The flag is cleared and saved only once the popup exists. If it could not be created, the
      // tutorial stays due for the next start and the mode selection opens directly.
      data.instructTutorial = false;
      data.Save();
      engine::Ref<Home> self(this);
      tutorial->Show(true, [self] {
        if (Home* home = self.get()) home->SelectGameMode();
      });
      return;
    }
  }
  SelectGameMode();
}

void Home::SelectGameMode() {
  MenuPopup* manager = MenuPopup::Instance();
  if (!manager || !prefabModeSelect.build) return;
  ModeSelect* popup = manager->AddChild(nullptr, prefabModeSelect);
  if (!popup) return;
  engine::Ref<Home> self(this);
  // The popup reports the chosen mode and the heart bet; cancelling starts nothing.
  popup->Show([self](ModeSelect::RET ret, int heartBetCnt) {
    Home* home = self.get();
    if (!home) return;
    GameData& data = GameData::Instance();
    switch (ret) {
      case ModeSelect::PLAY_MULTI:
        // Set before the server is asked, because SelectItem reads this flag to choose its popup
        // and its start path. If the server information fails, the chain simply stops here.
        data.isMultiPlay = true;
        if (Main* main = Main::Instance()) {
          main->GetMultiSeverInfo(1, [self, heartBetCnt](bool ok, auto) {
            if (Home* h = self.get(); h && ok) h->StartGame(1, heartBetCnt);
          });
        }
        break;
      case ModeSelect::PLAY_SINGLE:
        data.isMultiPlay = false;
        home->StartGame(1, heartBetCnt);
        break;
      case ModeSelect::CANCEL:
        break;
    }
  });
}

// useHeart is the least number of hearts needed to go on, and both callers pass 1. Nothing is
// deducted here. The bet is passed along unchanged to the item selection.
void Home::StartGame(int useHeart, int heartBetCnt) {
  const userData* user = User();
  if (!user) return;
  if (user->heart >= useHeart) return SelectItem(heartBetCnt);
  MenuPopup* manager = MenuPopup::Instance();
  if (!manager) return;
  if (user->heartItemCnt <= 0) {
    manager->AddChild(nullptr, prefabDialogHeartNothing);
    return;
  }
  UseHeartItemConfirm* confirm = manager->AddChild(nullptr, prefabUseHeartConfirm);
  if (!confirm) return;
  engine::Ref<Home> self(this);
  confirm->ShowConfirm(UseHeartItemConfirm::HEART_CONFIRM, [self, heartBetCnt](bool ok) {
    Home* home = self.get();
    Client* client = Client::Instance();
    if (!home || !ok || !client) return;
    // The reply does not carry the bet, so it is parked here until OnUseHeartItem continues the
    // start.
    home->pendingHeartBetCnt_ = heartBetCnt;
    if (client->UseHeartItem(IndicatorReply(home, &Home::OnUseHeartItem))) Indicator::Show(1.0f);
  });
}

void Home::OnUseHeartItem(ClientBase::RESULTTYPE result,
                          std::shared_ptr<mallowfen::protocol::useHeartItem> message) {
  if (result != ClientBase::SUCCESS) {
    // Unlike the other failures, closing this dialog returns the player to the title.
    MenuPopup::ShowAPIErrorDialog(
        result, message, [](int) { Main::ReturnToTitle(); }, false);
    return;
  }
  SelectItem(pendingHeartBetCnt_);
}

void Home::SelectItem(int heartBetCnt) {
  MenuPopup* manager = MenuPopup::Instance();
  if (!manager) return;
  GameData& game = GameData::Instance();
  const userData* user = User();
  ItemSelectBase* popup = nullptr;
  // Online play in a golden bet time, for a player of rank 3 or more.
  if (game.isMultiPlay && user && std::max({0, user->remainSecGT, user->remainSecGTItem}) >= 1 &&
      user->playerRank >= 3 && prefabItemSelectGBT.build)
    popup = manager->AddChild(nullptr, prefabItemSelectGBT);
  if (!popup && prefabItemSelect.build) popup = manager->AddChild(nullptr, prefabItemSelect);
  if (!popup) return;
  popup->Create();
  // Kept so that the multiplayer start callback can reach the popup later; as a Ref, it is tested
  // again before use.
  itemSelect_ = popup;
  engine::Ref<Home> self(this);
  popup->Show(heartBetCnt, [self](bool play, int coin, int exp, int hearts, int ticket, bool gbt) {
    Home* home = self.get();
    if (!play || !home) return;
    GameData& data = GameData::Instance();
    // The start calls on Main take none of these choices as arguments, so they must be in GameData
    // before either call is made.
    data.coinUpTicketId = coin;
    data.cardExpUpTicketId = exp;
    data.useHeartCnt = hearts;
    data.narisumashiTicketId = ticket;
    data.enableGBT = gbt;
    Main* main = Main::Instance();
    if (!main) return;
    if (data.isMultiPlay) {
      main->StartMultiGame([self] {
        Home* h = self.get();
        if (h && h->itemSelect_) h->itemSelect_->ShowParticle();
      });
    } else {
      main->StartSingleGame();
    }
  });
}

// --- The start-up dialog queue

void Home::OpenQueued(MenuPopup& manager, const std::function<void()>& open) {
  manager.isShowDispDialog = true;
  AbstractPopup* before = TopOf(manager);
  open();
  AbstractPopup* after = TopOf(manager);
  if (manager.HasDispDialog()) return;  // the opener marked its popup
  if (after && after != before) {
    manager.MarkDispDialog(after);
  } else {
    // Nothing opened (no template registered, an empty list): no callback
    // will ever clear the flag.
    manager.ClearDispDialog();
  }
}

// Opens at most one entry per call, and the order of the tests is the order of priority. While the
// shared flag is up nothing else starts; once it is cleared, the next frame moves on to the next
// entry.
void Home::DispDialog() {
  MenuPopup* manager = MenuPopup::Instance();
  if (!manager) return;
  if (manager->isShowDispDialog) {
    // The queue's popup may have left the stack without its callback
    // (closed by other code, destroyed): then nothing would ever clear
    // the flag.
    if (manager->DispDialogLeft()) manager->ClearDispDialog();
    return;
  }
  GameData& data = GameData::Instance();
  // Uses up the flag and skips the queue for this one frame.
  if (data.isDispAtt) {
    data.isDispAtt = false;
    return;
  }
  userData* user = User();
  engine::Ref<MenuPopup> ref(manager);
  auto clearFlag = [ref] {
    if (MenuPopup* m = ref.get()) m->ClearDispDialog();
  };
  auto flagRow = [&](bool& flag, const std::function<void()>& open) {
    // The request is cleared before its popup opens, so an opener that shows nothing is not tried
    // again on each frame.
    flag = false;
    OpenQueued(*manager, open);
  };
  if (data.needDispReflect)
    return flagRow(data.needDispReflect, [] { MenuPopup::ShowReflectDialog(); });
  if (!data.graduateMsg.empty()) {
    // The message itself marks this entry as pending. It is emptied only when the dialog is
    // confirmed, and the queue flag is cleared in the same callback so that the next entry can
    // follow.
    return OpenQueued(*manager, [clearFlag] {
      MenuPopup::ShowDialogOK(
          "", GameData::Instance().graduateMsg,
          [clearFlag] {
            GameData::Instance().graduateMsg.clear();
            clearFlag();
          },
          false, true);
    });
  }
  if (data.needDispBirthdayLoginBonus)
    return flagRow(data.needDispBirthdayLoginBonus, [] { MenuPopup::ShowBirthDayLoginBonus(0); });
  if (data.needDispComeBackLoginBonus)
    return flagRow(data.needDispComeBackLoginBonus, [] { MenuPopup::ShowComeBackLoginBonus(); });
  if (data.needDispSpecialLoginBonus)
    return flagRow(data.needDispSpecialLoginBonus, [] { MenuPopup::ShowSpecialLoginBonus(0); });
  if (data.needDispSsLoginBonus)
    return flagRow(data.needDispSsLoginBonus, [] { MenuPopup::ShowSubscriptionLoginBonus(); });
  if (data.needDispLoginBonus)
    return flagRow(data.needDispLoginBonus, [] { MenuPopup::ShowLoginBonus(); });
  if (user && user->needDispNotice)
    return flagRow(user->needDispNotice, [] { MenuPopup::ShowNotice(); });
  if (user && user->isDispSyogoDialog) {
    // Waits while any popup is stacked.
    if (!manager->goStack.empty()) return;
    return flagRow(user->isDispSyogoDialog, [] { MenuPopup::ShowGetSyougou(); });
  }
  if (data.isDispReview) return flagRow(data.isDispReview, [] { MenuPopup::ShowReviwe(); });
  if (!user) return;
  const bool hasInvite = user->inviteFriend && !user->inviteFriend->userId.empty();
  if (user->inviteFriendMsg.empty() && !hasInvite) return;
  // The message goes before the invitation. Confirming it empties the text, so a later frame
  // passes this test and opens the invitation dialog if an inviter with a user id is present.
  if (!user->inviteFriendMsg.empty()) {
    return OpenQueued(*manager, [clearFlag] {
      const auto& u = GameData::Instance()._userData;
      MenuPopup::ShowDialogOK(
          "", u ? u->inviteFriendMsg : std::string(),
          [clearFlag] {
            // The player record is fetched again when the dialog closes, since it may have been
            // replaced or dropped while the dialog was open.
            if (auto& u2 = GameData::Instance()._userData) u2->inviteFriendMsg.clear();
            clearFlag();
          },
          false, true);
    });
  }
  OpenQueued(*manager,
             [invite = user->inviteFriend] { MenuPopup::ShowDialogFriendInvitation(invite); });
}
