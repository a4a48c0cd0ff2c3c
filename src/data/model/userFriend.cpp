/*
 * Reads the records of other players. ParseCard fills the shared fields, and the derived ParseJSON
 * methods call it first and add their own only when it succeeds. Types without extra fields, such
 * as friendApplication, use PlayerCard::ParseJSON as it is.
 */
#include "data/model/userFriend.h"
#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<userFriend>;
template class mallowfen::JSonBasedList<friendPending>;
template class mallowfen::JSonBasedList<friendApplication>;
template class mallowfen::JSonBasedList<recommendedFriend>;

using namespace recordjson;

bool PlayerCard::ParseCard(const Json& json, bool userTypeOnlyWhenPresent) {
  if (!json) return false;
  userId = Str(json, "userId");
  playerName = Str(json, "playerName");
  playerRank = Int(json, "playerRank");
  // With the flag set, a record whose userType was 2 still has 2 after reading JSON without that
  // key; with the flag false the field is overwritten in either case.
  if (!userTypeOnlyWhenPresent || Has(json, "userType")) userType = Int(json, "userType");
  memberId = Int(json, "memberId");
  cardId = Int(json, "cardId");
  iconId = Int(json, "iconId");
  syogoId = Int(json, "syogoId");
  syogoCnt = Int(json, "syogoCnt");
  lastPlayMsg = Str(json, "lastPlayMsg");
  return true;
}

bool PlayerCard::ParseJSON(const Json& json) {
  return ParseCard(json, false);
}

bool userFriend::ParseJSON(const Json& json) {
  if (!ParseCard(json, false)) return false;
  canSendHeart = Bool(json, "canSendHeart");
  isNew = Bool(json, "isNew");
  return true;
}

bool friendPending::ParseJSON(const Json& json) {
  if (!ParseCard(json, false)) return false;
  isNew = Bool(json, "isNew");
  return true;
}

bool searchResultFriend::ParseJSON(const Json& json) {
  // Passing true makes search results the one record here that keeps its userType when the key is
  // absent.
  if (!ParseCard(json, true)) return false;
  status = Int(json, "status");
  return true;
}
