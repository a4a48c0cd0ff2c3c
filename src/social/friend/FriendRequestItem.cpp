/*
 * Fills one row from a sent request and passes the cancel press on. The row sends nothing itself:
 * it gives the user id to the callback from SetData, and the owning screen makes the server call.
 */
#include "social/friend/FriendRequestItem.h"

#include <utility>

#include "data/model/userFriend.h"
#include "engine/canvas/Selectable.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void FriendRequestItem::SetData(std::shared_ptr<friendApplication> f, OnCancelApply onCancel) {
  friend_ = std::move(f);
  onCancel_ = std::move(onCancel);
  // A null request leaves the player display untouched and makes the cancel button only click.
  if (friend_) SetPlayer(*friend_);
}

void FriendRequestItem::OnCancel() {
  popupsound::Button();
  if (onCancel_ && friend_) onCancel_(friend_->userId);
}

engine::Template<FriendRequestItem> FriendRequestItemTemplate() {
  return {"FriendRequestItem", [](engine::Node& root) -> FriendRequestItem& {
            FriendRowRoot(root);
            auto& self = root.AddComponent<FriendRequestItem>();
            BuildFriendRow(root, self);
            ui::CaptionButton(root, "btnCancel", {.pos = {236, 0}, .size = {100, 64}}, "取り消し",
                              popupui::kButtonQuiet, {.fontSize = 20})
                .onClick.AddListener([&self] { self.OnCancel(); });
            return self;
          }};
}
