#pragma once

#include <string>

#include "engine/canvas/Text.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/OkCancelPopup.h"
#include "ui/PopupArgs.h"

// The two-button message dialog (no title element, like DialogOK).
class DialogOKCancel : public OkCancelPopup {
 public:
  engine::Ref<engine::Text> text_body;

  void Show(const std::string& title, const std::string& text, PopupOkCancelDelegate onOkCancel);
};

// Nodes "text_body", "btnOK", "btnCancel".
engine::Template<DialogOKCancel> DialogOKCancelTemplate();
