/*
 * Extends the shop goods with dispType and msg, and declares the list of such items.
 */
#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "data/master/MstShopGoods.h"
#include "foundation/JSonBasedList.h"

// A GBT item of the shop.
class MstShopGbtItem : public MstShopGoods {
 public:
  int dispType = 0;
  std::string msg;

  // Overrides the base version and calls it, so one call fills both the goods fields and the two
  // above.
  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

extern template class mallowfen::JSonBasedList<MstShopGbtItem>;
class MstShopGbtItemList : public mallowfen::JSonBasedList<MstShopGbtItem> {
 public:
  MstShopGbtItemList() : JSonBasedList("mstShopGbtItemList") {}
  std::shared_ptr<MstShopGbtItem> FindById(int goodsId) const;
};
