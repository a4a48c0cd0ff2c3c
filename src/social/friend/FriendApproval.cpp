/*
 * Lists the friend requests waiting for the player's approval and sends the replies. Show requests
 * the pending list, and OnFriendInfo then has UpdateList build the rows. A reply from a row goes
 * through FriendReply to the server, and its success rebuilds the list. Both ways of leaving first
 * report the new requests as seen.
 */
#include "social/friend/FriendApproval.h"

#include <utility>

#include "api/Client.h"
#include "api/protocol/getFriendInfo.h"
#include "api/protocol/replyFriend.h"
#include "data/GameData.h"
#include "data/ProtocolCodes.h"
#include "data/model/userFriend.h"
#include "data/model/userInfo.h"
#include "social/friend/FriendApprovalItem.h"
#include "social/friend/FriendNewFlagReset.h"
#include "social/friend/FriendScreenLayout.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"

void FriendApproval::Show(OnFinishDelegate finish) {
  onFinish = std::move(finish);
  Client* client = Client::Instance();
  if (!client) return;
  if (client->GetFriendInfo(mallowfen::protocol::codes::getFriendInfo::pending,
                            IndicatorReply(this, &FriendApproval::OnFriendInfo)))
    Indicator::Show(1.0f);
}

void FriendApproval::OnFriendInfo(ClientBase::RESULTTYPE result,
                                  std::shared_ptr<mallowfen::protocol::getFriendInfo> message) {
  if (result != ClientBase::SUCCESS)
    return MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
  // The rows are built from the user info in GameData, not from the message, which is used only
  // for the error dialog.
  UpdateList();
}

void FriendApproval::UpdateList() {
  // Worked out afresh on each rebuild, so it reflects only the requests now listed.
  hasNew = false;
  if (goParent) friendui::ClearRows(*goParent);
  friendApprovalItems.clear();
  const auto& info = GameData::Instance()._userInfo;
  if (info && info->friendPendingList && goParent) {
    int index = 0;
    for (const std::shared_ptr<friendPending>& f : *info->friendPendingList) {
      if (!f) continue;
      // The index grows only for rows that are made: a list of A, null, B gives rows 0 and 1,
      // without a gap.
      FriendApprovalItem& row =
          engine::Instantiate(friendui::Named(prefabFriendApprovalItem, index++), *goParent);
      // The row keeps a Ref and not a plain pointer, so a reply that comes after this popup is
      // gone does nothing.
      row.SetData(f, [self = engine::Ref<FriendApproval>(this)](const std::string& id, bool r) {
        if (FriendApproval* a = self.get()) a->FriendReply(id, r);
      });
      if (f->isNew) hasNew = true;
      friendApprovalItems.emplace_back(&row);
    }
  }
  // The note also appears when there is no user info or no pending list, since no rows were made
  // then.
  if (goNothing) goNothing->SetActive(friendApprovalItems.empty());
}

void FriendApproval::FriendReply(const std::string& userId, bool reply) {
  Client* client = Client::Instance();
  if (userId.empty() || !client) return;
  if (client->ReplyFriend(userId, reply, IndicatorReply(this, &FriendApproval::OnReplyFriend)))
    Indicator::Show(1.0f);
}

void FriendApproval::OnReplyFriend(ClientBase::RESULTTYPE result,
                                   std::shared_ptr<mallowfen::protocol::replyFriend> message) {
  if (result != ClientBase::SUCCESS)
    return MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
  // A full rebuild replaces every row, including the one whose button was tapped.
  UpdateList();
}

void FriendApproval::ResetNewFlag() {
  // Nothing is sent when the last rebuild found no new request, which saves a needless call.
  if (hasNew) FriendNewFlagReset::Send(mallowfen::protocol::codes::resetNewFlg::flg_friend_pending);
}

void FriendApproval::OnClose() {
  popupsound::Button();
  ResetNewFlag();
  // Copied before Close, so the callback can still run once the popup is closed.
  OnFinishDelegate finish = onFinish;
  Close();
  if (finish) finish();
}

// Leaves without calling onFinish, unlike OnClose; the new flag is reset on both paths.
void FriendApproval::OnReturn() {
  popupsound::Button();
  ResetNewFlag();
  Close();
}

engine::Template<FriendApproval> FriendApprovalTemplate() {
  return {"FriendApproval", [](engine::Node& root) -> FriendApproval& {
            auto& self = root.AddComponent<FriendApproval>();
            // UpdateList makes its rows from this template, so it is set here, before Show can be
            // called.
            self.prefabFriendApprovalItem = FriendApprovalItemTemplate();
            friendui::Frame(
                root, "フレンド申請（承認待ち）", [&self] { self.OnClose(); },
                [&self] { self.OnReturn(); });
            self.goParent = &friendui::List(root, "list", {.pos = {0, 0}, .size = {600, 820}});
            self.goNothing =
                &friendui::Note(root, "goNothing", {.pos = {0, 250}, .size = {560, 80}},
                                "承認待ちのフレンド申請はありません。");
            return self;
          }};
}
