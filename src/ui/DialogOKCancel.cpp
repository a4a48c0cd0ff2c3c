#include "ui/DialogOKCancel.h"

#include <utility>

#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void DialogOKCancel::Show(const std::string& title, const std::string& text,
                          PopupOkCancelDelegate onOkCancel) {
  (void)title;
  this->onOkCancel = std::move(onOkCancel);
  if (text_body) text_body->text = text;
  node().SetActive(true);
}

void DialogOKCancel::OnOK() {
  Answer(true);
}

void DialogOKCancel::OnCancel() {
  Answer(false);
}

void DialogOKCancel::Answer(bool ok) {
  if (answered_) return;
  answered_ = true;
  if (ok) {
    popupsound::Button();
  } else {
    popupsound::Cancel();
  }
  PopupOkCancelDelegate callback = onOkCancel;
  Close();
  if (callback) callback(ok);
}

engine::Template<DialogOKCancel> DialogOKCancelTemplate() {
  return {
      "DialogOKCancel", [](engine::Node& root) -> DialogOKCancel& {
        popupui::Panel(root, {560, 420});
        auto& self = root.AddComponent<DialogOKCancel>();
        self.text_body = popupui::Label(root, "text_body", {0, 50}, {500, 280}, 24, "");
        popupui::Button(root, "btnOK", {130, -150}, {220, 72}, "OK").onClick.AddListener([&self] {
          self.OnOK();
        });
        popupui::Button(root, "btnCancel", {-130, -150}, {220, 72}, "キャンセル",
                        popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnCancel(); });
        return self;
      }};
}
