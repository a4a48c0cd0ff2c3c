#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

// A popup answered once by an OK or a cancel button: the button's sound,
// Close, then onOkCancel(true for OK) after the popup has closed. Hidden
// until its Show.
class OkCancelPopup : public AbstractPopup {
 public:
  PopupOkCancelDelegate onOkCancel;

  void OnOK();
  void OnCancel();

  // "btnOK" on the right and "btnCancel" on the left, their centres at `y`.
  static void AddButtons(engine::Node& root, OkCancelPopup& self, float y, const std::string& ok,
                         const std::string& cancel);

 protected:
  void Awake() override;

 private:
  void Answer(bool ok);
  bool answered_ = false;
};
