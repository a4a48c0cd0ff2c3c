/*
 * Reads an exchange event together with its nested goods list, and finds an event by its eventId.
 */
#include "data/master/MstExchange.h"
#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<MstExchange>;

bool MstExchange::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  if (!json || json->IsNull()) return false;
  eventId = mstjson::Int(json, "eventId");
  exchangeType = mstjson::Int(json, "exchangeType");
  dispDt = mstjson::Str(json, "dispDt");
  imageUrl = mstjson::Str(json, "imageUrl");
  // A new list for each parse: without a "goodsList" key the result is an empty list, not the
  // goods of an earlier parse.
  goodsList = std::make_shared<ExchangeGoodsList>();
  if (json->HasField("goodsList")) goodsList->ParseJSON(json->GetField("goodsList"));
  return true;
}

std::shared_ptr<MstExchange> MstExchangeList::FindById(int id) const {
  return mstjson::FindFirst(*this, [&](const MstExchange& r) { return r.eventId == id; });
}
