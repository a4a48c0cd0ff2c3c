#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

namespace engine {
class Node;
}

// The outcome of a subscription purchase or restore (both views hidden
// until one is asked for). Its OK closes it, then calls onOk once.
class SubscriptionComp : public AbstractPopup {
 public:
  // The purchase view and its two variants.
  struct CompSubscription {
    engine::Ref<engine::Node> goSubscription;
    engine::Ref<engine::Node> goBuy;
    engine::Ref<engine::Node> goCancel;
  };
  // The restore view and its two variants.
  struct CompRestore {
    engine::Ref<engine::Node> goRestore;
    engine::Ref<engine::Node> goSuccess;
    engine::Ref<engine::Node> goFailed;
  };

  CompSubscription compSubscription;
  CompRestore compRestore;
  PopupOkDelegate onOk;

  void ShowSubscription(bool buy, PopupOkDelegate onOk);
  void ShowRestore(bool success, PopupOkDelegate onOk);
  void OnClose();

 private:
  bool answered_ = false;
};

// "SubscriptionComp": "goSubscription" ("goBuy", "goCancel"), "goRestore"
// ("goSuccess", "goFailed"), each variant with its "txtMsg"; "btnOK".
engine::Template<SubscriptionComp> SubscriptionCompTemplate();
