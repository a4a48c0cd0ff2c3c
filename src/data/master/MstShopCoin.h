#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "data/master/MstShopGoods.h"
#include "foundation/JSonBasedList.h"

// A coin item of the shop: the goods fields only.
class MstShopCoin : public MstShopGoods {};

extern template class mallowfen::JSonBasedList<MstShopCoin>;
class MstShopCoinList : public mallowfen::JSonBasedList<MstShopCoin> {
 public:
  MstShopCoinList() : JSonBasedList("mstShopCoinList") {}
  std::shared_ptr<MstShopCoin> FindById(int goodsId) const;
};
