/*
 * Parses coin tickets from JSON and finds one by its id.
 */
#include "data/master/MstCoinUpTicket.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

// The header declares this instantiation extern, so without this line units that use the list
// would fail to link.
template class mallowfen::JSonBasedList<MstCoinUpTicket>;

bool MstCoinUpTicket::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  if (!json || json->IsNull()) return false;
  coinUpTicketId = mstjson::Int(json, "coinUpTicketId");
  coinUpTicketName = mstjson::Str(json, "coinUpTicketName");
  upPctg = mstjson::Int(json, "upPctg");
  description = mstjson::Str(json, "description");
  return true;
}

std::shared_ptr<MstCoinUpTicket> MstCoinUpTicketList::FindById(int coinUpTicketId) const {
  return mstjson::FindFirst(
      *this, [&](const MstCoinUpTicket& r) { return r.coinUpTicketId == coinUpTicketId; });
}
