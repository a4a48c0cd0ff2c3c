/*
 * Runs one friend's row with its gift and release buttons. The row sends nothing itself: both
 * presses end in callbacks that FriendList supplies through SetData, the release only after a
 * confirmation. Whether a gift is possible depends on the friend's canSendHeart and on the waiting
 * time, which FriendList passes in through ChangeHeartSend.
 */
#include "social/friend/FriendListItem.h"

#include <utility>

#include "data/GameData.h"
#include "data/model/userData.h"
#include "data/model/userFriend.h"
#include "engine/canvas/Selectable.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

namespace {

bool IsIdolAccount() {
  const auto& user = GameData::Instance()._userData;
  return user && user->IsIdolAccount();
}

}  // namespace

// Doesn't set the gift button's state; the list calls ChangeHeartSend once its rows are filled.
void FriendListItem::SetData(std::shared_ptr<userFriend> f, OnFriendHeartSend onHeartSend,
                             OnFriendRelease onRelease) {
  friend_ = std::move(f);
  onHeartSend_ = std::move(onHeartSend);
  onRelease_ = std::move(onRelease);
  if (!friend_) return;
  SetPlayer(*friend_);
  if (goNew) goNew->SetActive(friend_->isNew);
}

void FriendListItem::ChangeHeartSend(bool interactable) {
  if (btnHeartSend) btnHeartSend->SetInteractable(friend_ && friend_->canSendHeart && interactable);
}

void FriendListItem::OnHeartSend() {
  popupsound::Button();
  if (onHeartSend_ && friend_) onHeartSend_(friend_);
}

void FriendListItem::OnRelease() {
  popupsound::Button();
  // Checked before the dialog, so an idol account isn't asked to confirm a release it can't make.
  if (IsIdolAccount()) return ShowNoUse();
  if (!friend_) return;
  // The dialog's callback keeps its own pointer to the friend, so the answer applies to the one
  // named in the question even if the row's data changes. The Ref covers a row that is gone by
  // then.
  MenuPopup::ShowFriendRelease(friend_->playerName,
                               [self = engine::Ref<FriendListItem>(this), f = friend_](bool ok) {
                                 FriendListItem* item = self.get();
                                 if (ok && item && item->onRelease_) item->onRelease_(f);
                               });
}

engine::Template<FriendListItem> FriendListItemTemplate() {
  return {"FriendListItem", [](engine::Node& root) -> FriendListItem& {
            FriendRowRoot(root);
            auto& self = root.AddComponent<FriendListItem>();
            BuildFriendRow(root, self);
            // This button is kept in a field because ChangeHeartSend switches it later.
            self.btnHeartSend =
                &ui::CaptionButton(root, "btnHeartSend", {.pos = {236, 40}, .size = {100, 64}},
                                   "コイン\n送る", popupui::kButton, {.fontSize = 20});
            self.btnHeartSend->onClick.AddListener([&self] { self.OnHeartSend(); });
            popupui::CaptionButton(root, "btnRelease", {.pos = {236, -40}, .size = {100, 64}},
                                   "解除", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnRelease(); });
            self.goNew = &NewMark(root, "goNew", {.pos = {-262, 82}, .size = {64, 28}});
            return self;
          }};
}
