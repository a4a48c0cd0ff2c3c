#pragma once

#include "engine/scene/Template.h"
#include "ui/OkCancelPopup.h"
#include "ui/PopupArgs.h"

// Asks the player for a store review; the answer (true for OK) goes to the
// callback after the dialog has closed.
class DialogReview : public OkCancelPopup {
 public:
  void Show(PopupOkCancelDelegate onOkCancel);
};

// Nodes "txtMessage", "btnOK", "btnCancel".
engine::Template<DialogReview> DialogReviewTemplate();
