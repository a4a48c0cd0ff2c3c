/*
 * Reads the shop's card-experience tickets from JSON and finds them by goodsId, not by
 * cardExpUpTicketId.
 */
#include "data/master/MstShopCardExpUpTicket.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<MstShopCardExpUpTicket>;

// This repeats goods keys instead of calling MstShopGoods::ParseJSON, so a key added there isn't
// read for tickets until it is added here as well.
bool MstShopCardExpUpTicket::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  if (!json || json->IsNull()) return false;
  goodsId = mstjson::Int(json, "goodsId");
  productId = mstjson::Str(json, "productId");
  goodsName = mstjson::Str(json, "goodsName");
  cardExpUpTicketId = mstjson::Int(json, "cardExpUpTicketId");
  price = mstjson::Int(json, "price");
  distCnt = mstjson::Int(json, "distCnt");
  bonusPctg = mstjson::Int(json, "bonusPctg");
  return true;
}

std::shared_ptr<MstShopCardExpUpTicket> MstShopCardExpUpTicketList::FindById(int goodsId) const {
  return mstjson::FindFirst(*this,
                            [&](const MstShopCardExpUpTicket& r) { return r.goodsId == goodsId; });
}
