#pragma once

#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

// Asks whether the subscription bought before is to be restored; it
// answers once.
class SubscriptionRestore : public AbstractPopup {
 public:
  PopupOkCancelDelegate onOkCancel;

  void Show(PopupOkCancelDelegate onOkCancel);
  void OnRestore() { OnClose(true); }
  void OnCancel() { OnClose(false); }
  void OnClose(bool yes);

 private:
  bool answered_ = false;
};

// "SubscriptionRestore": "txtMsg", "btnCancel", "btnRestore".
engine::Template<SubscriptionRestore> SubscriptionRestoreTemplate();
