#pragma once

#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

class LoginBonusItem;

// The daily login-bonus sheet: its days filled when the popup is made.
class LoginBonus : public AbstractPopup {
 public:
  static constexpr int voiceId = 27;
  std::vector<engine::Ref<LoginBonusItem>> items;
  PopupOkDelegate onOK;

  void Show(PopupOkDelegate onOK);
  void OnClose();
  // The days from the player's daily list; nothing without one.
  void Fill();

 private:
  bool closed_ = false;
};

// Nodes "txtTitle", "days/item{i}" (7), "btnClose".
engine::Template<LoginBonus> LoginBonusTemplate();
