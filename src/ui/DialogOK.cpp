/*
 * Builds and runs a one-button message popup. The template lays out the panel, body and button,
 * Awake hides the node, and Show fills the body and makes the node visible. A press of the button
 * closes the popup and then reports to the callback, at most once in the dialog's life.
 */
#include "ui/DialogOK.h"

#include <utility>

#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void DialogOK::Awake() {
  node().SetActive(false);
}

void DialogOK::Show(const std::string& title, const std::string& body, PopupOkDelegate onOK,
                    bool plainText) {
  (void)title;
  this->onOK = std::move(onOK);
  if (text_body) {
    text_body->text = body;
    text_body->supportRichText = !plainText;
  }
  node().SetActive(true);
}

void DialogOK::OnOK() {
  if (answered_) return;
  answered_ = true;
  popupsound::Button();
  // Copied to a local first, so that the call after Close needs nothing from this object.
  PopupOkDelegate callback = onOK;
  Close();
  if (callback) callback();
}

engine::Template<DialogOK> DialogOKTemplate() {
  return {"DialogOK", [](engine::Node& root) -> DialogOK& {
            popupui::Panel(root, {560, 580});
            auto& self = root.AddComponent<DialogOK>();
            engine::Text& body =
                popupui::Text(root, "text_body", {.pos = {0, 50}, .size = {500, 420}}, 24, "");
            // Callers lay their own line ends and sizes into the body; it is
            // never cut.
            body.verticalOverflow = engine::VerticalWrapMode::Overflow;
            self.text_body = body;
            popupui::CaptionButton(root, "btnOK", {.pos = {0, -230}, .size = {220, 72}}, "OK")
                .onClick.AddListener([&self] { self.OnOK(); });
            return self;
          }};
}
