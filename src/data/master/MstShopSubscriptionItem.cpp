/*
 * Reads subscription records on top of the shared goods fields and finds them by goodsId.
 */
#include "data/master/MstShopSubscriptionItem.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<MstShopSubscriptionItem>;

bool MstShopSubscriptionItem::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  // The base reads the goods fields first; when it refuses the input, the three fields below keep
  // their former values.
  if (!MstShopGoods::ParseJSON(json)) return false;
  isDispBuyButton = mstjson::Bool(json, "isDispBuyButton");
  isDispRestoreButton = mstjson::Bool(json, "isDispRestoreButton");
  limitDtMessage = mstjson::Str(json, "limitDtMessage");
  return true;
}

std::shared_ptr<MstShopSubscriptionItem> MstShopSubscriptionItemList::FindById(int goodsId) const {
  return mstjson::FindFirst(*this,
                            [&](const MstShopSubscriptionItem& r) { return r.goodsId == goodsId; });
}
