#include "ui/DialogOKCancel.h"

#include <utility>

#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void DialogOKCancel::Awake() {
  node().SetActive(false);
}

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
  return {"DialogOKCancel", [](engine::Node& root) -> DialogOKCancel& {
            popupui::Panel(root, {560, 580});
            auto& self = root.AddComponent<DialogOKCancel>();
            engine::Text& body =
                popupui::Text(root, "text_body", {.pos = {0, 50}, .size = {500, 420}}, 24, "");
            // Callers lay their own line ends and sizes into the body; it is
            // never cut.
            body.verticalOverflow = engine::VerticalWrapMode::Overflow;
            self.text_body = body;
            popupui::CaptionButton(root, "btnOK", {.pos = {130, -230}, .size = {220, 72}}, "OK")
                .onClick.AddListener([&self] { self.OnOK(); });
            popupui::CaptionButton(root, "btnCancel", {.pos = {-130, -230}, .size = {220, 72}},
                                   "キャンセル", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnCancel(); });
            return self;
          }};
}
