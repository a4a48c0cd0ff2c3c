#include "data/master/MstShopSubscriptionItem.h"

#include <utility>

bool MstShopSubscriptionItem::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  if (!json || json->IsNull()) return false;
  goodsId = mstjson::Int(json, "goodsId");
  productId = mstjson::Str(json, "productId");
  goodsName = mstjson::Str(json, "goodsName");
  price = mstjson::Int(json, "price");
  distCnt = mstjson::Int(json, "distCnt");
  bonusPctg = mstjson::Int(json, "bonusPctg");
  jpImageUrl = mstjson::Str(json, "jpImageUrl");
  fcImageUrl = mstjson::Str(json, "fcImageUrl");
  isDispBuyButton = mstjson::Bool(json, "isDispBuyButton");
  isDispRestoreButton = mstjson::Bool(json, "isDispRestoreButton");
  limitDtMessage = mstjson::Str(json, "limitDtMessage");
  return true;
}

std::shared_ptr<MstShopSubscriptionItem> MstShopSubscriptionItemList::FindById(int goodsId) const {
  return mstjson::FindFirst(*this,
                            [&](const MstShopSubscriptionItem& r) { return r.goodsId == goodsId; });
}
