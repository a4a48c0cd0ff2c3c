#pragma once

#include "services/IndicatorService.h"

// The services' indicator and OK dialog, forwarded to the loaded scene's
// Indicator and MenuPopup (nothing shows while none is loaded). Registered at
// start-up.
class PopupIndicatorService : public IndicatorService {
 public:
  void Show(float delay) override;
  void ShowWithCancel(float delay, std::function<void()> onCancel) override;
  void Hide() override;
  void CancelButtonInteractable(bool interactable) override;
  void ShowDialogOK(const std::string& title, const std::string& text,
                    std::function<void()> onOk) override;
};
