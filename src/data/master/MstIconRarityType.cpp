/*
 * Reads the bonus of an icon rarity from JSON and finds it by rarity type.
 */
#include "data/master/MstIconRarityType.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<MstIconRarityType>;

bool MstIconRarityType::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  if (!json || json->IsNull()) return false;
  rarityType = mstjson::Int(json, "rarityType");
  // One key feeds both fields: a sent 250 gives 0.025 here and 250 in upSuicidePctgNum, so change
  // both reads together.
  upSuicidePctg = mstjson::Float(json, "upSuicidePctg") / 10000.0f;
  upSuicidePctgNum = mstjson::Int(json, "upSuicidePctg");
  return true;
}

std::shared_ptr<MstIconRarityType> MstIconRarityTypeList::FindById(int rarityType) const {
  return mstjson::FindFirst(*this,
                            [&](const MstIconRarityType& r) { return r.rarityType == rarityType; });
}
