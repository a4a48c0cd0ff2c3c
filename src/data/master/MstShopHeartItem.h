#pragma once

#include <memory>
#include <string>

#include "foundation/JSonBasedList.h"
#include "data/master/MstJson.h"
#include "data/master/MstShopGoods.h"

// A heart item of the shop: the goods fields only.
class MstShopHeartItem : public MstShopGoods {};

class MstShopHeartItemList : public mallowfen::JSonBasedList<MstShopHeartItem> {
 public:
  MstShopHeartItemList() : JSonBasedList("mstShopHeartItemList") {}
  std::shared_ptr<MstShopHeartItem> FindById(int goodsId) const;
};
