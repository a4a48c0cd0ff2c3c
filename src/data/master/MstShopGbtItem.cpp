#include "data/master/MstShopGbtItem.h"

#include <utility>

bool MstShopGbtItem::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  if (!json || json->IsNull()) return false;
  goodsId = mstjson::Int(json, "goodsId");
  productId = mstjson::Str(json, "productId");
  goodsName = mstjson::Str(json, "goodsName");
  price = mstjson::Int(json, "price");
  distCnt = mstjson::Int(json, "distCnt");
  bonusPctg = mstjson::Int(json, "bonusPctg");
  jpImageUrl = mstjson::Str(json, "jpImageUrl");
  fcImageUrl = mstjson::Str(json, "fcImageUrl");
  dispType = mstjson::Int(json, "dispType");
  msg = mstjson::Str(json, "msg");
  return true;
}

std::shared_ptr<MstShopGbtItem> MstShopGbtItemList::FindById(int goodsId) const {
  return mstjson::FindFirst(*this, [&](const MstShopGbtItem& r) { return r.goodsId == goodsId; });
}
