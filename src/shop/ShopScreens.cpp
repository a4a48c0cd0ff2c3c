#include "shop/ShopScreens.h"

#include "shop/exchange/ExchangeScreens.h"

void RegisterShopScreens() {
  RegisterExchangeScreens();
}
