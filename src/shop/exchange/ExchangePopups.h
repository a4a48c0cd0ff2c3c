#pragma once

#include <memory>

#include "ui/PopupRegistry.h"

class MstExchange;
class ExchangeSelect;
class ExchangeConfirm;
class ExchangeCardConfirm;

// The kinds of the exchange's popups, opened only by the exchange itself
// and registered by RegisterShopScreens.
namespace exchangepopup {
// ExchangeSelect::SetData(event)
using Select = PopupKind<"ExchangeSelect", ExchangeSelect, std::shared_ptr<MstExchange>>;
// Made bare; the goods list then calls ShowConfirm or ShowError.
using Confirm = PopupKind<"ExchangeConfirm", ExchangeConfirm>;
using CardConfirm = PopupKind<"ExchangeCardConfirm", ExchangeCardConfirm>;
}  // namespace exchangepopup
