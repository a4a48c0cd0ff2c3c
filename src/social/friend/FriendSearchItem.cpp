/*
 * Shows one player with a request button, for recommendations and search hits alike. SetData
 * stores the player and the callback and sets the button from the status; a press hands the user
 * id to the owning screen, which sends the request and later switches the button off through
 * ChangeRequestButton.
 */
#include "social/friend/FriendSearchItem.h"

#include <utility>

#include "data/GameData.h"
#include "data/model/userData.h"
#include "data/model/userFriend.h"
#include "engine/canvas/Selectable.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void FriendSearchItem::SetData(std::shared_ptr<recommendedFriend> f, int s,
                               OnRequestDelegate onRequest) {
  friend_ = std::move(f);
  onRequest_ = std::move(onRequest);
  status = s;
  if (friend_) SetPlayer(*friend_);
  // Status 0 enables the button and every other value disables it, so a row reused with new data
  // also gets its button reset.
  ChangeRequestButton(status == 0);
}

void FriendSearchItem::ChangeRequestButton(bool interactable) {
  if (btnRequest) btnRequest->SetInteractable(interactable);
}

void FriendSearchItem::OnRequest() {
  popupsound::Button();
  const auto& user = GameData::Instance()._userData;
  // Such accounts get the ShowNoUse response and no request is sent; without user data the press
  // goes through.
  if (user && user->IsIdolAccount()) return ShowNoUse();
  if (onRequest_ && friend_) onRequest_(friend_->userId);
}

engine::Template<FriendSearchItem> FriendSearchItemTemplate() {
  return {"FriendSearchItem", [](engine::Node& root) -> FriendSearchItem& {
            FriendRowRoot(root);
            auto& self = root.AddComponent<FriendSearchItem>();
            BuildFriendRow(root, self);
            self.btnRequest = &popupui::CaptionButton(root, "btnRequest",
                                                      {.pos = {236, 0}, .size = {100, 64}}, "申請");
            self.btnRequest->onClick.AddListener([&self] { self.OnRequest(); });
            return self;
          }};
}
