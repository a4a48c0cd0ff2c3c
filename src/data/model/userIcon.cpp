/*
 * Reads the player's owned items of several kinds from JSON, one small record type per kind, and
 * finds them by id. The parsers share one pattern: null input gives false and leaves the record
 * untouched, anything else overwrites its fields and gives true. The records hold ids and amounts,
 * with a new mark on some kinds.
 */
#include "data/model/userIcon.h"
#include "foundation/JSonBasedListImpl.h"

// Emits the list code for each record type in this unit, which is why JSonBasedListImpl.h is
// included here. A record type added to this file needs its own line.
template class mallowfen::JSonBasedList<userIcon>;
template class mallowfen::JSonBasedList<userSyogo>;
template class mallowfen::JSonBasedList<userStamp>;
template class mallowfen::JSonBasedList<userCyalume>;
template class mallowfen::JSonBasedList<userCoinUpTicket>;
template class mallowfen::JSonBasedList<userCardExpUpTicket>;
template class mallowfen::JSonBasedList<userAgent>;

using namespace recordjson;

bool userIcon::ParseJSON(const Json& json) {
  if (!json) return false;
  iconId = Int(json, "iconId");
  iconCnt = Int(json, "iconCnt");
  isNew = Bool(json, "isNew");
  return true;
}

// Compares the record's own id, not its position: FindById(7) looks for iconId 7 wherever it
// stands in the list. The other FindById methods below work the same way on their id fields.
std::shared_ptr<userIcon> userIconList::FindById(int id) const {
  return FindFirst(*this, [&](const userIcon& r) { return r.iconId == id; });
}

bool userSyogo::ParseJSON(const Json& json) {
  if (!json) return false;
  syogoId = Int(json, "syogoId");
  achieveCnt = Int(json, "achieveCnt");
  isNew = Bool(json, "isNew");
  return true;
}

std::shared_ptr<userSyogo> userSyogoList::FindById(int id) const {
  return FindFirst(*this, [&](const userSyogo& r) { return r.syogoId == id; });
}

// Stamps carry no amount, unlike the other kinds here, so having the record is all it says about
// ownership.
bool userStamp::ParseJSON(const Json& json) {
  if (!json) return false;
  stampId = Int(json, "stampId");
  isNew = Bool(json, "isNew");
  return true;
}

std::shared_ptr<userStamp> userStampList::FindById(int id) const {
  return FindFirst(*this, [&](const userStamp& r) { return r.stampId == id; });
}

bool userCyalume::ParseJSON(const Json& json) {
  if (!json) return false;
  cyalumeId = Int(json, "cyalumeId");
  cyalumeCnt = Int(json, "cyalumeCnt");
  isNew = Bool(json, "isNew");
  return true;
}

std::shared_ptr<userCyalume> userCyalumeList::FindById(int id) const {
  return FindFirst(*this, [&](const userCyalume& r) { return r.cyalumeId == id; });
}

// The two ticket kinds have an amount but no new mark. Both read it from the key "ticketCnt", so
// only the id key tells their JSON apart.
bool userCoinUpTicket::ParseJSON(const Json& json) {
  if (!json) return false;
  coinUpTicketId = Int(json, "coinUpTicketId");
  ticketCnt = Int(json, "ticketCnt");
  return true;
}

std::shared_ptr<userCoinUpTicket> userCoinUpTicketList::FindById(int id) const {
  return FindFirst(*this, [&](const userCoinUpTicket& r) { return r.coinUpTicketId == id; });
}

bool userCardExpUpTicket::ParseJSON(const Json& json) {
  if (!json) return false;
  cardExpUpTicketId = Int(json, "cardExpUpTicketId");
  ticketCnt = Int(json, "ticketCnt");
  return true;
}

// Ids are matched against cardExpUpTicketId alone; a coin ticket may use the same number, so an id
// has to go to the list of its own kind.
std::shared_ptr<userCardExpUpTicket> userCardExpUpTicketList::FindById(int id) const {
  return FindFirst(*this, [&](const userCardExpUpTicket& r) { return r.cardExpUpTicketId == id; });
}

// Nothing builds agent lists; they read like every other record, with 0 for
// a missing key.
bool userAgent::ParseJSON(const Json& json) {
  if (!json) return false;
  agentId = Int(json, "agentId");
  agentCnt = Int(json, "agentCnt");
  return true;
}

// Matches on agentId, so a record read without that key is found under 0.
std::shared_ptr<userAgent> userAgentList::FindById(int id) const {
  return FindFirst(*this, [&](const userAgent& r) { return r.agentId == id; });
}
