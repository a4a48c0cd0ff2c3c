#pragma once

#include <memory>
#include <string>

#include "api/JSonBasedList.h"
#include "data/master/MstJson.h"

// A subscription item of the shop.
class MstShopSubscriptionItem : public mallowfen::IJsonBasedObject {
 public:
  int goodsId = 0;
  std::string productId;
  std::string goodsName;
  int price = 0;
  int distCnt = 0;
  int bonusPctg = 0;
  std::string jpImageUrl;
  std::string fcImageUrl;
  bool isDispBuyButton = false;
  bool isDispRestoreButton = false;
  std::string limitDtMessage;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

class MstShopSubscriptionItemList : public mallowfen::JSonBasedList<MstShopSubscriptionItem> {
 public:
  MstShopSubscriptionItemList() : JSonBasedList("mstShopSubscriptionItemList") {}
  std::shared_ptr<MstShopSubscriptionItem> FindById(int goodsId) const;
};
