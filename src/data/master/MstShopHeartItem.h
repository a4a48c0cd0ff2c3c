#pragma once

#include <memory>
#include <string>

#include "api/JSonBasedList.h"
#include "data/master/MstJson.h"

// A heart item of the shop.
class MstShopHeartItem : public mallowfen::IJsonBasedObject {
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

class MstShopHeartItemList : public mallowfen::JSonBasedList<MstShopHeartItem> {
 public:
  MstShopHeartItemList() : JSonBasedList("mstShopHeartItemList") {}
  std::shared_ptr<MstShopHeartItem> FindById(int goodsId) const;
};
