#pragma once

#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

class SubscriptionLoginBonusItem;

// The subscribers' login-bonus sheet: its days filled when it is shown.
class SubscriptionLoginBonus : public AbstractPopup {
 public:
  static constexpr int voiceId = 27;
  std::vector<engine::Ref<SubscriptionLoginBonusItem>> items;
  PopupOkDelegate onOK;

  void Show(PopupOkDelegate onOK);
  void OnClose();

 private:
  bool closed_ = false;
};

// Nodes "txtTitle", "days/item{i}" (7), "btnClose".
engine::Template<SubscriptionLoginBonus> SubscriptionLoginBonusTemplate();
