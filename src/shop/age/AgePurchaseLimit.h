#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Text;
}

// The spending limit was reached: the cap of the player's bracket and the
// amount spent so far.
class AgePurchaseLimit : public AbstractPopup {
 public:
  engine::Ref<engine::Text> txtMaxTotalPurchase;
  engine::Ref<engine::Text> txtTotalPurchase;

  void ShowAgePurchaseLimit(int max, int now);
  void OnClose();
};

engine::Template<AgePurchaseLimit> AgePurchaseLimitTemplate();
