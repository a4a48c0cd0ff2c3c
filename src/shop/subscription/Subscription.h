#pragma once

#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"
#include "shop/subscription/SubscriptionConfirm.h"
#include "shop/subscription/SubscriptionItem.h"
#include "shop/subscription/SubscriptionRestore.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

// The subscription as the shop sells it: its explanation picture (URL 1000)
// and terms text (URL 3005) on a sheet shown once the text has arrived, a
// buy and a restore button. It only collects the player's decision:
// onFinish(1) buys, onFinish(3) restores; the shop runs them.
class Subscription : public AbstractPopup {
 public:
  static constexpr int kFinishBuy = 1;
  static constexpr int kFinishRestore = 3;

  engine::Ref<engine::Text> txtBody;
  engine::Ref<engine::Node> goSheet;
  engine::Ref<engine::Button> btnBuy;
  engine::Ref<engine::Button> btnRestore;
  engine::Template<SubscriptionItem> subscriptionItemTemplate;
  engine::Template<SubscriptionConfirm> subscriptionConfirmTemplate;
  engine::Template<SubscriptionRestore> subscriptionRestoreTemplate;
  std::vector<engine::Ref<SubscriptionItem>> subscriptionItems;
  PopupFinishDelegate onFinish;

  void Show(bool isBuy, bool isRestore, PopupFinishDelegate onFinish);
  void OnBuy();
  void OnRestore();
  void OnClose();

 private:
  engine::Routine DownloadImage();
  engine::Routine DownloadText();
  // Closes, then hands `ret` to onFinish.
  void Finish(int ret);
};

// "Subscription": "txtTitle", the scrolled sheet "view/goSheet" (pictures,
// then "txtBody"), "btnBuy", "btnRestore", "btnClose".
engine::Template<Subscription> SubscriptionTemplate();
