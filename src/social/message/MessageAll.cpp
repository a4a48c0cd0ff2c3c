/*
 * Shows a message in full and reports back when the reader closes it. ShowAllMessage stores the
 * callback and fills the label, and the close button leads to OnCloce, which closes the popup and
 * then runs the callback.
 */
#include "social/message/MessageAll.h"

#include <utility>

#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/Text.h"
#include "social/message/MessageText.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void MessageAll::ShowAllMessage(const std::string& message, PopupOkDelegate ok) {
  onOk = std::move(ok);
  // The panel stands at its place in the template; its height follows the text.
  if (txtMessage) txtMessage->text = messagetext::NoBreakSpaces(message);
  // -1 sets no fixed height on the element, leaving it to the text.
  if (layoutElement) layoutElement->preferredHeightValue = -1;
  node().SetActive(true);
}

void MessageAll::OnCloce() {
  popupsound::Button();
  // The callback is taken into a local first, so it can run after Close without reading the
  // popup's fields. An empty one is allowed and simply skipped.
  PopupOkDelegate ok = std::move(onOk);
  Close();
  if (ok) ok();
}

engine::Template<MessageAll> MessageAllTemplate() {
  return {"MessageAll", [](engine::Node& root) -> MessageAll& {
            popupui::Panel(root, {560, 620});
            auto& self = root.AddComponent<MessageAll>();
            popupui::Text(root, "txtTitle", {.pos = {0, 260}, .size = {480, 50}}, 28,
                          "推しメンからのメッセージ");
            engine::Node& body = ui::Box(root, "rect", {.pos = {0, 20}, .size = {500, 400}});
            self.rect = &body;
            engine::Text& text = ui::PlainLabel(body, "txtMessage", ui::Fill(), 26);
            text.SetColor(popupui::kInk);
            text.alignment = engine::TextAnchor::UpperLeft;
            self.txtMessage = text;
            // Sits on the text's own node, so it governs the label and not the surrounding box.
            self.layoutElement = &text.node().AddComponent<engine::LayoutElement>();
            popupui::CaptionButton(root, "btnClose", {.pos = {0, -250}, .size = {220, 64}},
                                   "閉じる")
                .onClick.AddListener([&self] { self.OnCloce(); });
            return self;
          }};
}
