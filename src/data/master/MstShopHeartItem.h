#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "data/master/MstShopGoods.h"
#include "foundation/JSonBasedList.h"

// A heart item of the shop: the goods fields only.
class MstShopHeartItem : public MstShopGoods {};

extern template class mallowfen::JSonBasedList<MstShopHeartItem>;
class MstShopHeartItemList : public mallowfen::JSonBasedList<MstShopHeartItem> {
 public:
  MstShopHeartItemList() : JSonBasedList("mstShopHeartItemList") {}
  std::shared_ptr<MstShopHeartItem> FindById(int goodsId) const;
};
