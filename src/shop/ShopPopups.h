#pragma once

#include <string>

#include "ui/PopupArgs.h"
#include "ui/PopupRegistry.h"

class AgeConfirmationSelect;
class AgePurchaseLimit;
class Tokuteishoutori;
class Shikin;

// The kinds of the popups only the shop tab opens, registered by
// RegisterShopScreens, each with the arguments of its Show call.
struct ShopPopups {
  // ShowAgeConfirmationSelect(onOkCancel)
  using AgeConfirmationSelect =
      PopupKind<"AgeConfirmationSelect", ::AgeConfirmationSelect, PopupOkCancelDelegate>;
  // ShowAgePurchaseLimit(max, now)
  using AgePurchaseLimit = PopupKind<"AgePurchaseLimit", ::AgePurchaseLimit, int, int>;
  // ShowLawText(url)
  using Tokuteishoutori = PopupKind<"Tokuteishoutori", ::Tokuteishoutori, std::string>;
  using Shikin = PopupKind<"Shikin", ::Shikin, std::string>;
};
