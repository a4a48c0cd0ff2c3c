#include "data/master/MstShopCoin.h"

#include <utility>

bool MstShopCoin::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  if (!json || json->IsNull()) return false;
  goodsId = mstjson::Int(json, "goodsId");
  productId = mstjson::Str(json, "productId");
  goodsName = mstjson::Str(json, "goodsName");
  price = mstjson::Int(json, "price");
  distCnt = mstjson::Int(json, "distCnt");
  bonusPctg = mstjson::Int(json, "bonusPctg");
  jpImageUrl = mstjson::Str(json, "jpImageUrl");
  fcImageUrl = mstjson::Str(json, "fcImageUrl");
  return true;
}

std::shared_ptr<MstShopCoin> MstShopCoinList::FindById(int goodsId) const {
  return mstjson::FindFirst(*this, [&](const MstShopCoin& r) { return r.goodsId == goodsId; });
}
