/*
 * Hands the exchange panel's builder and the templates of its three popups to the shared
 * registries, from which they are then opened by kind.
 */
#include "shop/exchange/ExchangeScreens.h"

#include <memory>
#include <utility>

#include "app/MenuPanelRegistry.h"
#include "data/master/MstExchange.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "shop/exchange/Exchange.h"
#include "shop/exchange/ExchangeCardConfirm.h"
#include "shop/exchange/ExchangeConfirm.h"
#include "shop/exchange/ExchangePopups.h"
#include "shop/exchange/ExchangeSelect.h"
#include "ui/PopupRegistry.h"
#include "ui/Rect.h"

void RegisterExchangeScreens() {
  MenuPanelRegistry::Shared().Register<ExchangePanel>([](engine::Node& panels) -> ExchangePanel* {
    Exchange& exchange = engine::Instantiate(ExchangeTemplate(), panels);
    ui::Fill().ApplyTo(exchange.node().rect());
    // The panel is built hidden, so building it does not yet put the tab on screen.
    exchange.node().SetActive(false);
    return &exchange;
  });
  PopupRegistry& popups = PopupRegistry::Shared();
  // Select alone takes an argument, so it needs the function that passes the event on to SetData.
  popups.Register<exchangepopup::Select>(
      ExchangeSelectTemplate(), [](ExchangeSelect& popup, std::shared_ptr<MstExchange> event) {
        popup.SetData(std::move(event));
      });
  popups.Register<exchangepopup::Confirm>(ExchangeConfirmTemplate());
  popups.Register<exchangepopup::CardConfirm>(ExchangeCardConfirmTemplate());
}
