/*
 * Offers an invitation and sends the player's answer to the server. Show keeps the inviter and the
 * callback and fills in the text and the friend row. OnReply sends accept or decline, and
 * OnReplyFriend closes the popup when the result arrives. The popup therefore stays open while the
 * request runs.
 */
#include "social/friend/DialogFriendInvitation.h"

#include <utility>

#include "api/Client.h"
#include "api/protocol/replyFriend.h"
#include "data/ConstLanguage.h"
#include "data/model/userFriend.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "foundation/TextFormat.h"
#include "social/friend/FriendItemBase.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void DialogFriendInvitation::Show(std::shared_ptr<InviteFriend> f, OnFinishDelegate finish) {
  friend_ = std::move(f);
  onFinish = std::move(finish);
  if (!friend_) return;
  // The inviter's name is a player's: the whole text is drawn plainly.
  if (txtComment)
    txtComment->text = mallowfen::Format(ConstLanguage::friendInvitationComf, friend_->playerName);
  if (inviter) inviter->SetPlayer(*friend_);
}

void DialogFriendInvitation::OnReply(bool isReply) {
  if (answered_) return;
  popupsound::Button();
  Client* client = Client::Instance();
  // These checks come before answered_ is set, so a tap that cannot be sent does not use up the
  // one answer.
  if (!client || !friend_ || friend_->userId.empty()) return;
  // Set before the request goes out, so a second tap on either button sends nothing more.
  answered_ = true;
  if (client->ReplyFriend(friend_->userId, isReply,
                          IndicatorReply(this, &DialogFriendInvitation::OnReplyFriend)))
    Indicator::Show(1.0f);
}

void DialogFriendInvitation::OnReplyFriend(
    ClientBase::RESULTTYPE result, std::shared_ptr<mallowfen::protocol::replyFriend> message) {
  // Taken out of the popup before Close, so the call at the end needs no member of the closed
  // popup.
  OnFinishDelegate finish = std::move(onFinish);
  Close();
  // The dialog is raised through a static call, so it does not depend on this popup, which is
  // already closed.
  if (result != ClientBase::SUCCESS) MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
  if (finish) finish();
}

engine::Template<DialogFriendInvitation> DialogFriendInvitationTemplate() {
  return {"DialogFriendInvitation", [](engine::Node& root) -> DialogFriendInvitation& {
            auto& self = root.AddComponent<DialogFriendInvitation>();
            popupui::Panel(root, {620, 640});
            self.txtComment =
                &ui::PlainLabel(root, "txtComment", {.pos = {0, 200}, .size = {560, 140}}, 26);
            self.txtComment->SetColor(popupui::kInk);
            engine::Node& panel = ui::Box(root, "inviter", {.pos = {0, 0}, .size = {580, 200}});
            // The row component has to exist before BuildFriendRow, which is given both the panel
            // and the component.
            auto& row = panel.AddComponent<FriendItemBase>();
            ui::Image(panel, "bg", ui::Fill(), nullptr, engine::Color::white());
            BuildFriendRow(panel, row, 210);
            self.inviter = &row;
            popupui::CaptionButton(root, "btnAccept", {.pos = {140, -220}, .size = {220, 72}},
                                   "承認する")
                .onClick.AddListener([&self] { self.OnReply(true); });
            popupui::CaptionButton(root, "btnDecline", {.pos = {-140, -220}, .size = {220, 72}},
                                   "承認しない", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnReply(false); });
            return self;
          }};
}
