/*
 * Puts the composed message before the user and passes a yes or no to the caller's callback. Both
 * buttons end in OnClose, which lets only the first answer through.
 */
#include "social/message/MessageConfirm.h"

#include <utility>

#include "engine/canvas/Text.h"
#include "social/message/MessageText.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void MessageConfirm::Show(const std::string& message, PopupOkCancelDelegate answer) {
  onOkCancel = std::move(answer);
  if (txtMessage) txtMessage->text = messagetext::NoBreakSpaces(message);
}

void MessageConfirm::OnOk() {
  popupsound::Button();
  OnClose(true);
}

void MessageConfirm::OnCancel() {
  popupsound::Cancel();
  OnClose(false);
}

void MessageConfirm::OnClose(bool yes) {
  // A second tap, or a tap on the other button, stops here. Show does not reset the flag, so one
  // instance serves one question.
  if (answered_) return;
  answered_ = true;
  // The callback is moved out before Close and called after it, so the popup has already been told
  // to close when the caller acts on the answer, and no field is read by then.
  PopupOkCancelDelegate answer = std::move(onOkCancel);
  Close();
  if (answer) answer(yes);
}

engine::Template<MessageConfirm> MessageConfirmTemplate() {
  return {"MessageConfirm", [](engine::Node& root) -> MessageConfirm& {
            popupui::Panel(root, {540, 460});
            auto& self = root.AddComponent<MessageConfirm>();
            popupui::Text(root, "txtTitle", {.pos = {0, 180}, .size = {480, 50}}, 26,
                          "このメッセージを投稿しますか？");
            engine::Text& text =
                ui::PlainLabel(root, "txtMessage", {.pos = {0, 40}, .size = {480, 200}}, 26);
            text.SetColor(popupui::kInk);
            self.txtMessage = text;
            popupui::CaptionButton(root, "btnCancel", {.pos = {-125, -170}, .size = {210, 64}},
                                   "キャンセル", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnCancel(); });
            popupui::CaptionButton(root, "btnOk", {.pos = {125, -170}, .size = {210, 64}},
                                   "投稿する")
                .onClick.AddListener([&self] { self.OnOk(); });
            return self;
          }};
}
