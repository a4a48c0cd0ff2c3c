/*
 * Turns a press of either button into a single answer: both handlers lead to Answer, which plays
 * the sound, closes the popup and then reports the choice.
 */
#include "ui/OkCancelPopup.h"

#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void OkCancelPopup::Awake() {
  node().SetActive(false);
}

void OkCancelPopup::OnOK() {
  Answer(true);
}

void OkCancelPopup::OnCancel() {
  Answer(false);
}

void OkCancelPopup::Answer(bool ok) {
  // A second press, on the same button or the other, stops here without sound or callback.
  if (answered_) return;
  answered_ = true;
  if (ok) {
    popupsound::Button();
  } else {
    popupsound::Cancel();
  }
  // Copied before Close, so the call below does not read a member of a popup that has already
  // closed.
  PopupOkCancelDelegate callback = onOkCancel;
  Close();
  if (callback) callback(ok);
}

void OkCancelPopup::AddButtons(engine::Node& root, OkCancelPopup& self, float y,
                               const std::string& ok, const std::string& cancel) {
  popupui::CaptionButton(root, "btnOK", {.pos = {130, y}, .size = {220, 72}}, ok)
      .onClick.AddListener([&self] { self.OnOK(); });
  popupui::CaptionButton(root, "btnCancel", {.pos = {-130, y}, .size = {220, 72}}, cancel,
                         popupui::kButtonQuiet)
      .onClick.AddListener([&self] { self.OnCancel(); });
}
