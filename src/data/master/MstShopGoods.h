#pragma once

#include <string>

#include "foundation/IJsonBasedObject.h"
#include "data/master/MstJson.h"

// The fields every goods record of the shop's coin, GBT, heart and
// subscription tables carries, read from the keys of the same names.
class MstShopGoods : public mallowfen::IJsonBasedObject {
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
