/*
 * Builds and runs the row of one received friend request. The template creates the shared widgets,
 * the two buttons and the mark; SetData then supplies the request and the callback. A button press
 * ends in OnReply, which hands the user id and the decision to that callback and sends nothing
 * itself.
 */
#include "social/friend/FriendApprovalItem.h"

#include <utility>

#include "data/GameData.h"
#include "data/model/userData.h"
#include "data/model/userFriend.h"
#include "engine/canvas/Selectable.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

// With a null request the widgets keep their state and OnReply calls nothing.
void FriendApprovalItem::SetData(std::shared_ptr<friendPending> f, OnFriendReply onReply) {
  friend_ = std::move(f);
  onReply_ = std::move(onReply);
  if (!friend_) return;
  SetPlayer(*friend_);
  if (goNew) goNew->SetActive(friend_->isNew);
}

void FriendApprovalItem::OnReply(bool isReply) {
  popupsound::Button();
  const auto& user = GameData::Instance()._userData;
  // Only accepting is refused, so a reject from an idol account still reaches the callback.
  if (isReply && user && user->IsIdolAccount()) return ShowNoUse();
  if (onReply_ && friend_) onReply_(friend_->userId, isReply);
}

engine::Template<FriendApprovalItem> FriendApprovalItemTemplate() {
  return {"FriendApprovalItem", [](engine::Node& root) -> FriendApprovalItem& {
            FriendRowRoot(root);
            auto& self = root.AddComponent<FriendApprovalItem>();
            BuildFriendRow(root, self);
            popupui::CaptionButton(root, "btnAccept", {.pos = {236, 40}, .size = {100, 64}}, "承認")
                .onClick.AddListener([&self] { self.OnReply(true); });
            popupui::CaptionButton(root, "btnReject", {.pos = {236, -40}, .size = {100, 64}},
                                   "拒否", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnReply(false); });
            self.goNew = &NewMark(root, "goNew", {.pos = {-262, 82}, .size = {64, 28}});
            return self;
          }};
}
