#pragma once

#include <memory>
#include <string>

#include "api/JSonBasedList.h"
#include "data/master/MstJson.h"

// A coin item of the shop.
class MstShopCoin : public mallowfen::IJsonBasedObject {
 public:
  int goodsId = 0;
  std::string productId;
  std::string goodsName;
  int price = 0;
  int distCnt = 0;
  int bonusPctg = 0;
  std::string jpImageUrl;
  std::string fcImageUrl;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

class MstShopCoinList : public mallowfen::JSonBasedList<MstShopCoin> {
 public:
  MstShopCoinList() : JSonBasedList("mstShopCoinList") {}
  std::shared_ptr<MstShopCoin> FindById(int goodsId) const;
};
