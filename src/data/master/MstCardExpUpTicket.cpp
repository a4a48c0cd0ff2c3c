/*
 * Parses card experience tickets from JSON and finds one by its id.
 */
#include "data/master/MstCardExpUpTicket.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<MstCardExpUpTicket>;

bool MstCardExpUpTicket::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  // Tested before the first assignment, so a refused record keeps the values it had.
  if (!json || json->IsNull()) return false;
  cardExpUpTicketId = mstjson::Int(json, "cardExpUpTicketId");
  cardExpUpTicketName = mstjson::Str(json, "cardExpUpTicketName");
  upPctg = mstjson::Int(json, "upPctg");
  description = mstjson::Str(json, "description");
  return true;
}

std::shared_ptr<MstCardExpUpTicket> MstCardExpUpTicketList::FindById(int ticketId) const {
  return mstjson::FindFirst(
      *this, [&](const MstCardExpUpTicket& r) { return r.cardExpUpTicketId == ticketId; });
}
