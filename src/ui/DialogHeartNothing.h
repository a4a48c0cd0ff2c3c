#pragma once

#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

// Shown by the game start when the player has too few hearts and no heart
// items: close, or go to the shop.
class DialogHeartNothing : public AbstractPopup {
 public:
  // Button sound, Close.
  void OnClose();
  // Button sound, every stacked popup closed, then the shop tab.
  void OnShop();

 private:
  bool answered_ = false;
};

// Nodes "txtMessage", "btnClose", "btnShop".
engine::Template<DialogHeartNothing> DialogHeartNothingTemplate();
