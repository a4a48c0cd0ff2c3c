#include "shop/ShopScreens.h"

#include "shop/exchange/ExchangeScreens.h"
#include "shop/gacha/GachaScreens.h"

void RegisterShopScreens() {
  RegisterGachaScreens();
  RegisterExchangeScreens();
}
