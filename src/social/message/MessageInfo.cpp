/*
 * Shows the current user's idol message in a small header box, with its time and its count of
 * likes. SetMessageInfo reads the message from GameData, shortens it to what fits and chooses the
 * buttons: an idol account gets the one that opens the composer, other users the like button while
 * they may still use it. OnGood sends the like, and its successful reply runs SetMessageInfo
 * again.
 */
#include "social/message/MessageInfo.h"

#include <utility>

#include "api/Client.h"
#include "api/protocol/reviewMessage.h"
#include "data/GameData.h"
#include "data/model/userData.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/UiSystem.h"
#include "foundation/TextFormat.h"
#include "social/message/MessagePopups.h"
#include "social/message/MessageText.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

namespace {

// Fetched anew by each caller instead of being stored, so a handler works with the user data as it
// is at the time of the tap.
std::shared_ptr<userData> User() {
  return GameData::Instance()._userData;
}

}  // namespace

void MessageInfo::ShowMessageInfo() {
  node().SetActive(true);
  SetMessageInfo();
}

void MessageInfo::Hide() {
  node().SetActive(false);
}

void MessageInfo::SetMessageInfo() {
  const auto user = User();
  // With no user or no message, the labels and buttons keep their last state.
  if (!user || !user->idolMessage) return;
  const auto& message = *user->idolMessage;
  // Holds the uncut text, which OnMessageAll passes on after the label has been shortened.
  full_ = messagetext::NoBreakSpaces(message.message);
  bool cut = false;
  if (txtMessage) {
    // What fits is read once the box has its place and the text its layout.
    txtMessage->text = full_;
    // Forces the layout now; the character count below would otherwise not reflect the text just
    // set.
    engine::detail::EnsureLayout(txtMessage->node());
    const std::size_t fit = txtMessage->GetCharacterRects().size();
    // Counted in code points, not bytes, to compare with characters laid out: a kana takes three
    // bytes in UTF-8 but is one character.
    const std::size_t all = messagetext::CodePoints(full_);
    if (fit < all) {
      cut = true;
      // Three characters give way to the dots: if 40 of 60 fit, the first 37 are shown with "...".
      // The test on fit keeps the unsigned subtraction from wrapping, so below 3 only the dots
      // remain.
      txtMessage->text = messagetext::FirstCodePoints(full_, fit >= 3 ? fit - 3 : 0) + "...";
    }
  }
  if (goMessageAll) goMessageAll->SetActive(cut);
  if (txtTime) txtTime->text = mallowfen::Format(timeFormat, message.postDt);
  if (txtGoogCount) txtGoogCount->text = mallowfen::Format("{0}", message.goodCnt);
  const bool idol = user->IsIdolAccount();
  if (btnTweet) btnTweet->node().SetActive(idol);
  // The two buttons share one place in the template, and these conditions exclude each other, so
  // they do not show together.
  if (btnGood) btnGood->node().SetActive(!idol && user->isCanReviewIdolMsg);
}

void MessageInfo::OnMessageAll() {
  popupsound::Button();
  MenuPopup::Open<MessagePopups::MessageAll>(PopupPlace::topLayer, full_, PopupOkDelegate());
}

void MessageInfo::OnGood() {
  const auto user = User();
  // Repeats the conditions that show the button, since the user data may have changed after the
  // last SetMessageInfo.
  if (!user || user->IsIdolAccount() || !user->isCanReviewIdolMsg || !user->idolMessage) return;
  popupsound::Button();
  Client* client = Client::Instance();
  if (!client) return;
  // The indicator is shown only when ReviewMessage reports that the request was taken.
  if (client->ReviewMessage(user->idolMessage->messageId,
                            IndicatorReply(this, &MessageInfo::OnReviewMessage)))
    Indicator::Show(1.0f);
}

void MessageInfo::OnReviewMessage(ClientBase::RESULTTYPE result,
                                  std::shared_ptr<mallowfen::protocol::reviewMessage> message) {
  if (result != ClientBase::SUCCESS) {
    MenuPopup::ShowAPIErrorDialog(result, std::move(message), nullptr, false);
    return;
  }
  // Nothing is read from the reply here; the box is redrawn from the user data in GameData.
  SetMessageInfo();
}

void MessageInfo::OnTweet() {
  const auto user = User();
  if (!user || !user->IsIdolAccount()) return;
  popupsound::Button();
  MenuPopup::ShowMessage();
}

engine::Template<MessageInfo> MessageInfoTemplate() {
  return {"MessageInfo", [](engine::Node& root) -> MessageInfo& {
            // Hangs from the slot's top right, below the header's bar.
            ui::Rect{
                .pos = {0, 0}, .size = {440, 62}, .anchor = ui::kTopRight, .pivot = ui::kTopRight}
                .ApplyTo(root.rect());
            ui::Image(root, "bg", ui::Fill(), nullptr, engine::Color::FromRGBA8(0xFF, 0xF6, 0xE9));
            auto& self = root.AddComponent<MessageInfo>();
            engine::Text& text =
                ui::PlainLabel(root, "txtMessage", {.pos = {-60, 13}, .size = {300, 30}}, 18);
            text.SetColor(popupui::kInk);
            text.alignment = engine::TextAnchor::UpperLeft;
            // Text beyond the box is dropped instead of running over, which is what lets
            // SetMessageInfo count the characters that fit.
            text.verticalOverflow = engine::VerticalWrapMode::Truncate;
            self.txtMessage = text;
            engine::Button& all =
                ui::CaptionButton(root, "goMessageAll", {.pos = {170, 14}, .size = {80, 28}},
                                  "全文", popupui::kButtonQuiet, {.fontSize = 16});
            all.onClick.AddListener([&self] { self.OnMessageAll(); });
            self.goMessageAll = &all.node();
            all.node().SetActive(false);
            engine::Text& time =
                popupui::Text(root, "txtTime", {.pos = {-115, -17}, .size = {190, 24}}, 14);
            time.alignment = engine::TextAnchor::MiddleLeft;
            self.txtTime = time;
            popupui::Text(root, "imgGood", {.pos = {-5, -17}, .size = {24, 24}}, 16, "♥");
            self.txtGoogCount =
                popupui::Text(root, "txtGoogCount", {.pos = {40, -17}, .size = {60, 24}}, 16);
            engine::Button& good =
                ui::CaptionButton(root, "btnGood", {.pos = {170, -16}, .size = {80, 26}}, "いいね",
                                  popupui::kButton, {.fontSize = 16});
            good.onClick.AddListener([&self] { self.OnGood(); });
            self.btnGood = good;
            good.node().SetActive(false);
            engine::Button& tweet =
                ui::CaptionButton(root, "btnTweet", {.pos = {170, -16}, .size = {80, 26}}, "投稿",
                                  popupui::kButton, {.fontSize = 16});
            tweet.onClick.AddListener([&self] { self.OnTweet(); });
            self.btnTweet = tweet;
            tweet.node().SetActive(false);
            // The box starts hidden, as do its three buttons; ShowMessageInfo turns it on and
            // SetMessageInfo decides which buttons appear.
            root.SetActive(false);
            return self;
          }};
}
