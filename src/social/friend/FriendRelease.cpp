/*
 * Asks a yes or no question and hands the answer to the callback given to Show. Both buttons go
 * through Answer, which lets the first press win, closes the popup and then calls back with true
 * for OK or false for cancel.
 */
#include "social/friend/FriendRelease.h"

#include <utility>

#include "data/ConstLanguage.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "foundation/TextFormat.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void FriendRelease::Show(const std::string& playerName, PopupOkCancelDelegate callback) {
  onOkCancel = std::move(callback);
  // The name is a player's: the whole text is drawn plainly.
  if (txtMsg) txtMsg->text = mallowfen::Format(ConstLanguage::friendRelease, playerName);
}

void FriendRelease::OnOK() {
  Answer(true);
}

void FriendRelease::OnCancel() {
  Answer(false);
}

// The flag is never cleared, so one instance gives one answer; a second tap while closing does
// nothing, not even a sound.
void FriendRelease::Answer(bool ok) {
  if (answered_) return;
  answered_ = true;
  popupsound::Button();
  // Moved to a local before Close, so the call below needs no member of a popup that may already
  // be going away.
  PopupOkCancelDelegate callback = std::move(onOkCancel);
  Close();
  if (callback) callback(ok);
}

engine::Template<FriendRelease> FriendReleaseTemplate() {
  return {"FriendRelease", [](engine::Node& root) -> FriendRelease& {
            auto& self = root.AddComponent<FriendRelease>();
            popupui::Panel(root, {560, 360});
            self.txtMsg = &ui::PlainLabel(root, "txtMsg", {.pos = {0, 50}, .size = {500, 160}}, 26);
            self.txtMsg->SetColor(popupui::kInk);
            popupui::CaptionButton(root, "btnOK", {.pos = {130, -110}, .size = {220, 72}},
                                   "解除する")
                .onClick.AddListener([&self] { self.OnOK(); });
            popupui::CaptionButton(root, "btnCancel", {.pos = {-130, -110}, .size = {220, 72}},
                                   "キャンセル", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnCancel(); });
            return self;
          }};
}
