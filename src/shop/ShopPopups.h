#pragma once

#include <string>

#include "ui/PopupArgs.h"
#include "ui/PopupRegistry.h"

class AgeConfirmationSelect;
class AgePurchaseLimit;
class Tokuteishoutori;
class Shikin;
class Subscription;
class SubscriptionPeriod;
class SubscriptionComp;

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
  // Show(isBuy, isRestore, onFinish)
  using Subscription = PopupKind<"Subscription", ::Subscription, bool, bool, PopupFinishDelegate>;
  // Show(period, restore, onOkCancel)
  using SubscriptionPeriod = PopupKind<"SubscriptionPeriod", ::SubscriptionPeriod, std::string,
                                       bool, PopupOkCancelDelegate>;
  // The completion popup's two views: ShowSubscription(buy, onOk) and
  // ShowRestore(success, onOk).
  using SubscriptionCompSubscription =
      PopupKind<"SubscriptionComp (purchase)", ::SubscriptionComp, bool, PopupOkDelegate>;
  using SubscriptionCompRestore =
      PopupKind<"SubscriptionComp (restore)", ::SubscriptionComp, bool, PopupOkDelegate>;
};
