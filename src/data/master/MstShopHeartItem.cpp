/*
 * Provides the compiled code of the heart item list and its lookup by goodsId, null without a
 * match.
 */
#include "data/master/MstShopHeartItem.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<MstShopHeartItem>;

std::shared_ptr<MstShopHeartItem> MstShopHeartItemList::FindById(int goodsId) const {
  return mstjson::FindFirst(*this, [&](const MstShopHeartItem& r) { return r.goodsId == goodsId; });
}
