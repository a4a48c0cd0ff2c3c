#pragma once

#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/text/Text.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

// The two-button message dialog (no title element, like DialogOK).
class DialogOKCancel : public AbstractPopup {
 public:
  engine::Ref<engine::Text> text_body;
  PopupOkCancelDelegate onOkCancel;

  void Show(const std::string& title, const std::string& text, PopupOkCancelDelegate onOkCancel);
  // Button sound, Close, onOkCancel(true).
  void OnOK();
  // Cancel sound, Close, onOkCancel(false).
  void OnCancel();

 protected:
  // Hidden until Show.
  void Awake() override;

 private:
  void Answer(bool ok);
  bool answered_ = false;
};

// Nodes "text_body", "btnOK", "btnCancel".
engine::Template<DialogOKCancel> DialogOKCancelTemplate();
