#pragma once

#include "engine/scene/Ref.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

// The two confirmations of an account clearing: OK is usable only while the
// check box is ticked.
class DialogAccountClearCheck : public AbstractPopup {
 public:
  engine::Ref<engine::Button> btnOK;
  engine::Ref<engine::Toggle> toggleCheck;
  PopupOkCancelDelegate onOkCancel;

  void Show(PopupOkCancelDelegate onOkCancel);
  void OnToggle(bool on);
  void OnOK();
  void OnCancel();
  void OnClose(bool yes);

 protected:
  void Update() override;

 private:
  bool answered_ = false;
};
