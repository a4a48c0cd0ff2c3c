#pragma once

#include <memory>
#include <string>

#include "api/JSonBasedList.h"
#include "data/master/MstJson.h"

// A GBT item of the shop.
class MstShopGbtItem : public mallowfen::IJsonBasedObject {
 public:
  int goodsId = 0;
  std::string productId;
  std::string goodsName;
  int price = 0;
  int distCnt = 0;
  int bonusPctg = 0;
  std::string jpImageUrl;
  std::string fcImageUrl;
  int dispType = 0;
  std::string msg;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

class MstShopGbtItemList : public mallowfen::JSonBasedList<MstShopGbtItem> {
 public:
  MstShopGbtItemList() : JSonBasedList("mstShopGbtItemList") {}
  std::shared_ptr<MstShopGbtItem> FindById(int goodsId) const;
};
