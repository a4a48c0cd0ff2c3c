#pragma once

#include <functional>
#include <string>

// What the services floor needs of the loaded scene's popup layer: the busy
// indicator and the OK dialog. Implemented by the UI floor, which lends it
// with Register at start-up; with none registered the services show nothing.
class IndicatorService {
 public:
  virtual ~IndicatorService() = default;

  // Indicator::Show, ShowWithCancel, Hide, CancelButtonInteractable.
  virtual void Show(float delay) = 0;
  virtual void ShowWithCancel(float delay, std::function<void()> onCancel) = 0;
  virtual void Hide() = 0;
  virtual void CancelButtonInteractable(bool interactable) = 0;
  // MenuPopup::ShowDialogOK.
  virtual void ShowDialogOK(const std::string& title, const std::string& text,
                            std::function<void()> onOk) = 0;

  // The registered service, or nullptr. Registering nullptr removes it.
  static IndicatorService* Instance();
  static void Register(IndicatorService* service);
};
