#pragma once

#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

namespace engine {
class Text;
}

// The last question before the subscription is bought: the terms text the
// subscription popup shows, links included; it answers once.
class SubscriptionConfirm : public AbstractPopup {
 public:
  engine::Ref<engine::Text> txtBody;
  PopupOkCancelDelegate onOkCancel;
  // A button has already answered.
  bool clicked = false;

  void Show(const std::string& body, PopupOkCancelDelegate onOkCancel);
  void OnBuy() { OnClose(true); }
  void OnCancel() { OnClose(false); }
  void OnClose(bool yes);
};

// "SubscriptionConfirm": "txtTitle", "view/content/txtBody", "btnCancel",
// "btnBuy".
engine::Template<SubscriptionConfirm> SubscriptionConfirmTemplate();
