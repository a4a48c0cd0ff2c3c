#include "ui/DialogOK.h"

#include <utility>

#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void DialogOK::Show(const std::string& title, const std::string& body, PopupOkDelegate onOK) {
  (void)title;
  this->onOK = std::move(onOK);
  if (text_body) text_body->text = body;
  node().SetActive(true);
}

void DialogOK::OnOK() {
  if (answered_) return;
  answered_ = true;
  popupsound::Button();
  PopupOkDelegate callback = onOK;
  Close();
  if (callback) callback();
}

engine::Template<DialogOK> DialogOKTemplate() {
  return {"DialogOK", [](engine::Node& root) -> DialogOK& {
            popupui::Panel(root, {560, 420});
            auto& self = root.AddComponent<DialogOK>();
            self.text_body = popupui::Label(root, "text_body", {0, 50}, {500, 280}, 24, "");
            popupui::Button(root, "btnOK", {0, -150}, {220, 72}, "OK").onClick.AddListener([&self] {
              self.OnOK();
            });
            return self;
          }};
}
