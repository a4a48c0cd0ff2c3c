#pragma once

#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

// Shown instead of the error dialog while the server is in maintenance
// (result code 5). Both buttons return to the title.
class DialogMaintenance : public AbstractPopup {
 public:
  PopupOkDelegate onFinish;

  void Show(PopupOkDelegate onFinish);
  // Calls onFinish (when given) just before the popup leaves.
  void Close() override;
  // Button sound, Close, the title.
  void OnClose();
  // Button sound, Close, the title, then the game's social-media page.
  void OnTwitter();

 private:
  bool answered_ = false;
  bool closed_ = false;
};

// Nodes "txtMessage", "btnClose", "btnTwitter".
engine::Template<DialogMaintenance> DialogMaintenanceTemplate();
