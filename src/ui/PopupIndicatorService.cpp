/*
 * Passes busy-indicator and dialog requests on to the static functions of Indicator and MenuPopup,
 * keeping no state of its own.
 */
#include "ui/PopupIndicatorService.h"

#include <utility>

#include "ui/Indicator.h"
#include "ui/MenuPopup.h"

void PopupIndicatorService::Show(float delay) {
  Indicator::Show(delay);
}

void PopupIndicatorService::ShowWithCancel(float delay, std::function<void()> onCancel) {
  Indicator::ShowWithCancel(delay, std::move(onCancel));
}

void PopupIndicatorService::Hide() {
  Indicator::Hide();
}

void PopupIndicatorService::CancelButtonInteractable(bool interactable) {
  Indicator::CancelButtonInteractable(interactable);
}

void PopupIndicatorService::ShowDialogOK(const std::string& title, const std::string& text,
                                         std::function<void()> onOk) {
  MenuPopup::ShowDialogOK(
      title, text,
      [onOk = std::move(onOk)] {
        // The dialog is handed a filled callback even when onOk is empty, so the test happens
        // here; calling an empty std::function would throw.
        if (onOk) onOk();
      },
      false);
}
