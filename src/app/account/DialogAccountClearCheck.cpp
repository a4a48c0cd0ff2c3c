/*
 * Holds back OK until the box is ticked and reports the player's answer once. Update copies the
 * check box state to the button, and OnOK and OnCancel both finish in OnClose.
 */
#include "app/account/DialogAccountClearCheck.h"

#include <utility>

#include "engine/canvas/Selectable.h"
#include "engine/canvas/Toggle.h"
#include "ui/PopupSounds.h"

void DialogAccountClearCheck::Show(PopupOkCancelDelegate cb) {
  onOkCancel = std::move(cb);
  // Sets the button at once, without waiting for the next regular Update.
  Update();
}

void DialogAccountClearCheck::Update() {
  if (btnOK) btnOK->SetInteractable(toggleCheck && toggleCheck->isOn());
}

void DialogAccountClearCheck::OnToggle(bool /*on*/) {
  popupsound::Button();
}

void DialogAccountClearCheck::OnOK() {
  // Tests the box itself and does not rely on the button's state.
  if (!toggleCheck || !toggleCheck->isOn()) return;
  popupsound::Button();
  OnClose(true);
}

void DialogAccountClearCheck::OnCancel() {
  popupsound::Cancel();
  OnClose(false);
}

void DialogAccountClearCheck::OnClose(bool yes) {
  if (answered_) return;
  answered_ = true;
  // Moved to a local first, so the call after Close needs nothing from the popup.
  PopupOkCancelDelegate cb = std::move(onOkCancel);
  Close();
  if (cb) cb(yes);
}
