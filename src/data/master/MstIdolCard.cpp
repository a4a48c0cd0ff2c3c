/*
 * Turns card records into objects and searches their list by card or by member. Parsing overwrites
 * the fields one after another from the same record, so a repeated parse leaves no value from the
 * earlier one, while a null input leaves the old values in place.
 */
#include "data/master/MstIdolCard.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<MstIdolCard>;

bool MstIdolCard::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  if (!json || json->IsNull()) return false;
  cardId = mstjson::Int(json, "cardId");
  cardName = mstjson::Str(json, "cardName");
  memberId = mstjson::Int(json, "memberId");
  costumeId = mstjson::Int(json, "costumeId");
  rarityType = mstjson::Int(json, "rarityType");
  levelUpType = mstjson::Int(json, "levelUpType");
  beforeEvolveCardId = mstjson::Int(json, "beforeEvolveCardId");
  maxLevel = mstjson::Int(json, "maxLevel");
  // This and baseSuicidePctg stay raw integers, unlike upSuicidePctg of the icon rarity, which is
  // divided by 10000.
  superBoostPctg = mstjson::Int(json, "superBoostPctg");
  baseSuicidePctg = mstjson::Int(json, "baseSuicidePctg");
  superBoostPeriod = mstjson::Str(json, "superBoostPeriod");
  sucidePeriod = mstjson::Str(json, "sucidePeriod");
  takingWay = mstjson::Str(json, "takingWay");
  seasonId = mstjson::Int(json, "seasonId");
  isBirthdayCard = mstjson::Bool(json, "isBirthdayCard");
  hasMovie = mstjson::Bool(json, "hasMovie");
  isSuperBoostCard = mstjson::Bool(json, "isSuperBoostCard");
  return true;
}

std::shared_ptr<MstIdolCard> MstIdolCardList::FindByCardId(int cardId) const {
  return mstjson::FindFirst(*this, [&](const MstIdolCard& r) { return r.cardId == cardId; });
}

// If several cards share the member, the result is the first in list order, so it can't stand for
// the member's whole set.
std::shared_ptr<MstIdolCard> MstIdolCardList::FindByMemberId(int memberId) const {
  return mstjson::FindFirst(*this, [&](const MstIdolCard& r) { return r.memberId == memberId; });
}
