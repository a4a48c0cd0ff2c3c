/*
 * Extends the goods record with two button flags and a message, and declares the table that holds
 * such records.
 */
#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "data/master/MstShopGoods.h"
#include "foundation/JSonBasedList.h"

// A subscription item of the shop.
class MstShopSubscriptionItem : public MstShopGoods {
 public:
  bool isDispBuyButton = false;
  bool isDispRestoreButton = false;
  std::string limitDtMessage;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

// Stops implicit instantiation in files that include this header; the .cpp supplies the single
// definition.
extern template class mallowfen::JSonBasedList<MstShopSubscriptionItem>;
class MstShopSubscriptionItemList : public mallowfen::JSonBasedList<MstShopSubscriptionItem> {
 public:
  MstShopSubscriptionItemList() : JSonBasedList("mstShopSubscriptionItemList") {}
  std::shared_ptr<MstShopSubscriptionItem> FindById(int goodsId) const;
};
