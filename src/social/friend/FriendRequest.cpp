/*
 * Lists the player's open friend requests and withdraws them on demand. Show asks the server for
 * the application list, and the reply handler rebuilds the rows from GameData rather than from the
 * message. A row's cancel button comes back through CancelApply, whose successful reply runs the
 * same rebuild. Close and return both shut the popup, but only close calls onFinish.
 */
#include "social/friend/FriendRequest.h"

#include <utility>

#include "api/Client.h"
#include "api/protocol/cancelApplyFriend.h"
#include "api/protocol/getFriendInfo.h"
#include "data/GameData.h"
#include "data/ProtocolCodes.h"
#include "data/model/userFriend.h"
#include "data/model/userInfo.h"
#include "social/friend/FriendRequestItem.h"
#include "social/friend/FriendScreenLayout.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"

void FriendRequest::Show(OnFinishDelegate finish) {
  onFinish = std::move(finish);
  Client* client = Client::Instance();
  if (!client) return;
  // The busy indicator goes up only when the call returns true.
  if (client->GetFriendInfo(mallowfen::protocol::codes::getFriendInfo::application,
                            IndicatorReply(this, &FriendRequest::OnFriendInfo)))
    Indicator::Show(1.0f);
}

void FriendRequest::OnFriendInfo(ClientBase::RESULTTYPE result,
                                 std::shared_ptr<mallowfen::protocol::getFriendInfo> message) {
  if (result != ClientBase::SUCCESS)
    return MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
  UpdateList();
}

// Rebuilds from nothing each time; old nodes go first because the new rows reuse the names item0,
// item1 and so on.
void FriendRequest::UpdateList() {
  if (goParent) friendui::ClearRows(*goParent);
  friendRequestItems.clear();
  const auto& info = GameData::Instance()._userInfo;
  if (info && info->friendApplicationList && goParent) {
    int index = 0;
    for (const std::shared_ptr<friendApplication>& f : *info->friendApplicationList) {
      // Null entries use up no index: for a, null, b the rows are item0 and item1.
      if (!f) continue;
      FriendRequestItem& row =
          engine::Instantiate(friendui::Named(prefabFriendRequestItem, index++), *goParent);
      // The callback is stored in the row, so it holds a Ref and checks it instead of trusting a
      // bare `this`.
      row.SetData(f, [self = engine::Ref<FriendRequest>(this)](const std::string& id) {
        if (FriendRequest* r = self.get()) r->CancelApply(id);
      });
      friendRequestItems.emplace_back(&row);
    }
  }
  // Counts rows built, not entries received, so a missing list or one of nulls only also shows the
  // note.
  if (goNothing) goNothing->SetActive(friendRequestItems.empty());
}

void FriendRequest::CancelApply(const std::string& userId) {
  Client* client = Client::Instance();
  if (userId.empty() || !client) return;
  if (client->CancelApplyFriend(userId, IndicatorReply(this, &FriendRequest::OnCancelApplyFriend)))
    Indicator::Show(1.0f);
}

void FriendRequest::OnCancelApplyFriend(
    ClientBase::RESULTTYPE result,
    std::shared_ptr<mallowfen::protocol::cancelApplyFriend> message) {
  if (result != ClientBase::SUCCESS)
    return MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
  // The withdrawn row is not removed by hand; it disappears if GameData no longer lists it.
  UpdateList();
}

void FriendRequest::OnClose() {
  popupsound::Button();
  // Copied before Close so that the callback can run without reading the popup afterwards.
  OnFinishDelegate finish = onFinish;
  Close();
  if (finish) finish();
}

void FriendRequest::OnReturn() {
  popupsound::Button();
  Close();
}

engine::Template<FriendRequest> FriendRequestTemplate() {
  return {"FriendRequest", [](engine::Node& root) -> FriendRequest& {
            auto& self = root.AddComponent<FriendRequest>();
            self.prefabFriendRequestItem = FriendRequestItemTemplate();
            friendui::Frame(
                root, "フレンド申請中", [&self] { self.OnClose(); }, [&self] { self.OnReturn(); });
            self.goParent = &friendui::List(root, "list", {.pos = {0, 0}, .size = {600, 820}});
            self.goNothing =
                &friendui::Note(root, "goNothing", {.pos = {0, 250}, .size = {560, 80}},
                                "申請中のフレンドはいません。");
            return self;
          }};
}
