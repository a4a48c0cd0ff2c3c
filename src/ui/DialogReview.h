#pragma once

#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

// Asks the player for a store review; the answer (true for OK) goes to the
// callback after the dialog has closed.
class DialogReview : public AbstractPopup {
 public:
  PopupOkCancelDelegate onOkCancel;

  void Show(PopupOkCancelDelegate onOkCancel);
  void OnOK();
  void OnCancel();

 protected:
  // Hidden until Show.
  void Awake() override;

 private:
  void Answer(bool ok);
  bool answered_ = false;
};

// Nodes "txtMessage", "btnOK", "btnCancel".
engine::Template<DialogReview> DialogReviewTemplate();
