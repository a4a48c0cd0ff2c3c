#include "data/master/MstShopHeartItem.h"

#include <utility>

std::shared_ptr<MstShopHeartItem> MstShopHeartItemList::FindById(int goodsId) const {
  return mstjson::FindFirst(*this, [&](const MstShopHeartItem& r) { return r.goodsId == goodsId; });
}
