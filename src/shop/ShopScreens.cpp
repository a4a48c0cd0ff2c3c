#include "shop/ShopScreens.h"

#include <utility>

#include "shop/ShopPopups.h"
#include "shop/age/AgeConfirmationSelect.h"
#include "shop/age/AgePurchaseLimit.h"
#include "shop/exchange/ExchangeScreens.h"
#include "shop/gacha/GachaScreens.h"
#include "shop/law/LawText.h"
#include "ui/PopupRegistry.h"

void RegisterShopScreens() {
  RegisterGachaScreens();
  RegisterExchangeScreens();
  PopupRegistry& popups = PopupRegistry::Shared();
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
}
