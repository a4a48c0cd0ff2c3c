/*
 * Reads GBT shop items, goods fields first and their own after, and finds them by goodsId.
 */
#include "data/master/MstShopGbtItem.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<MstShopGbtItem>;

bool MstShopGbtItem::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  // The base call also does the null checks, so it must come before json is used.
  if (!MstShopGoods::ParseJSON(json)) return false;
  dispType = mstjson::Int(json, "dispType");
  msg = mstjson::Str(json, "msg");
  return true;
}

std::shared_ptr<MstShopGbtItem> MstShopGbtItemList::FindById(int goodsId) const {
  return mstjson::FindFirst(*this, [&](const MstShopGbtItem& r) { return r.goodsId == goodsId; });
}
