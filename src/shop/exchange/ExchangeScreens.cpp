#include "shop/exchange/ExchangeScreens.h"

#include <memory>

#include "shop/exchange/ExchangeCardConfirm.h"
#include "shop/exchange/ExchangeConfirm.h"
#include "shop/exchange/ExchangePopups.h"
#include "ui/PopupRegistry.h"

void RegisterExchangeScreens() {
  PopupRegistry& popups = PopupRegistry::Shared();
  popups.Register<exchangepopup::Confirm>(ExchangeConfirmTemplate());
  popups.Register<exchangepopup::CardConfirm>(ExchangeCardConfirmTemplate());
}
