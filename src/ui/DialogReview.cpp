#include "ui/DialogReview.h"

#include <utility>

#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void DialogReview::Awake() {
  node().SetActive(false);
}

void DialogReview::Show(PopupOkCancelDelegate onOkCancel) {
  this->onOkCancel = std::move(onOkCancel);
  node().SetActive(true);
}

void DialogReview::OnOK() {
  Answer(true);
}

void DialogReview::OnCancel() {
  Answer(false);
}

void DialogReview::Answer(bool ok) {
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

engine::Template<DialogReview> DialogReviewTemplate() {
  return {"DialogReview", [](engine::Node& root) -> DialogReview& {
            popupui::Panel(root, {560, 420});
            auto& self = root.AddComponent<DialogReview>();
            popupui::Text(root, "txtMessage", {.pos = {0, 50}, .size = {500, 280}}, 24,
                          "いつも遊んでいただき\nありがとうございます。\n\n"
                          "よろしければ、ストアで\nレビューをお願いします。");
            popupui::CaptionButton(root, "btnOK", {.pos = {130, -150}, .size = {220, 72}},
                                   "レビューする")
                .onClick.AddListener([&self] { self.OnOK(); });
            popupui::CaptionButton(root, "btnCancel", {.pos = {-130, -150}, .size = {220, 72}},
                                   "あとで", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnCancel(); });
            return self;
          }};
}
