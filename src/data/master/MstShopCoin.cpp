/*
 * Supplies the coin list's code and its search by goodsId; the records are parsed by the inherited
 * MstShopGoods::ParseJSON.
 */
#include "data/master/MstShopCoin.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<MstShopCoin>;

std::shared_ptr<MstShopCoin> MstShopCoinList::FindById(int goodsId) const {
  return mstjson::FindFirst(*this, [&](const MstShopCoin& r) { return r.goodsId == goodsId; });
}
