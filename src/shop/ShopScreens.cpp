/*
 * Connects the shop's screens to the two shared registries. Gacha and exchange register their own
 * screens first, then the shop panel gets a factory, and each popup kind gets a template with a
 * small adapter. An adapter receives the popup and the arguments declared for its kind in
 * ShopPopups, and passes them to that popup's own show method.
 */
#include "shop/ShopScreens.h"

#include <utility>

#include "app/MenuPanelRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "shop/Shop.h"
#include "shop/ShopPopups.h"
#include "shop/age/AgeConfirmationSelect.h"
#include "shop/age/AgePurchaseLimit.h"
#include "shop/exchange/ExchangeScreens.h"
#include "shop/gacha/GachaScreens.h"
#include "shop/law/LawText.h"
#include "shop/subscription/Subscription.h"
#include "shop/subscription/SubscriptionComp.h"
#include "shop/subscription/SubscriptionPeriod.h"
#include "ui/PopupRegistry.h"
#include "ui/Rect.h"

void RegisterShopScreens() {
  RegisterGachaScreens();
  RegisterExchangeScreens();
  // The factory runs with the node that holds the panels. The explicit return type makes the Shop
  // pointer convert to the ShopPanel the registration is keyed by.
  MenuPanelRegistry::Shared().Register<ShopPanel>([](engine::Node& panels) -> ShopPanel* {
    Shop& shop = engine::Instantiate(ShopTemplate(), panels);
    ui::Fill().ApplyTo(shop.node().rect());
    // The panel is handed over inactive, so it does not show until something activates it.
    shop.node().SetActive(false);
    return &shop;
  });
  PopupRegistry& popups = PopupRegistry::Shared();
  // Adapter parameters have to follow the kind's argument list in order and type. Delegates arrive
  // by value and are moved on, which saves a copy.
  popups.Register<ShopPopups::AgeConfirmationSelect>(
      AgeConfirmationSelectTemplate(),
      [](AgeConfirmationSelect& popup, PopupOkCancelDelegate onOkCancel) {
        popup.ShowAgeConfirmationSelect(std::move(onOkCancel));
      });
  popups.Register<ShopPopups::AgePurchaseLimit>(
      AgePurchaseLimitTemplate(),
      [](AgePurchaseLimit& popup, int max, int now) { popup.ShowAgePurchaseLimit(max, now); });
  popups.Register<ShopPopups::Tokuteishoutori>(
      TokuteishoutoriTemplate(),
      [](Tokuteishoutori& popup, std::string url) { popup.ShowLawText(url); });
  popups.Register<ShopPopups::Shikin>(
      ShikinTemplate(), [](Shikin& popup, std::string url) { popup.ShowLawText(url); });
  popups.Register<ShopPopups::Subscription>(
      SubscriptionTemplate(),
      [](Subscription& popup, bool isBuy, bool isRestore, PopupFinishDelegate onFinish) {
        popup.Show(isBuy, isRestore, std::move(onFinish));
      });
  popups.Register<ShopPopups::SubscriptionPeriod>(
      SubscriptionPeriodTemplate(),
      [](SubscriptionPeriod& popup, std::string period, bool restore,
         PopupOkCancelDelegate onOkCancel) { popup.Show(period, restore, std::move(onOkCancel)); });
  // This kind and the next share one popup class and the same argument types, so the kind alone
  // selects the view. Exchanging the two adapters would still compile, but show the restore view
  // after a purchase.
  popups.Register<ShopPopups::SubscriptionCompSubscription>(
      SubscriptionCompTemplate(), [](SubscriptionComp& popup, bool buy, PopupOkDelegate onOk) {
        popup.ShowSubscription(buy, std::move(onOk));
      });
  popups.Register<ShopPopups::SubscriptionCompRestore>(
      SubscriptionCompTemplate(), [](SubscriptionComp& popup, bool success, PopupOkDelegate onOk) {
        popup.ShowRestore(success, std::move(onOk));
      });
}
