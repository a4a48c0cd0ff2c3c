/*
 * Reads the fields that coin and GBT items of the shop share; coins use this parser as it is, GBT
 * items call it from their own.
 */
#include "data/master/MstShopGoods.h"

bool MstShopGoods::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  // A derived parser relies on false here to stop before its own reads.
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
