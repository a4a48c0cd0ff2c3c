/*
 * Reads intimacy levels with their reward and bonus from JSON and finds them by level number.
 */
#include "data/master/MstIdolIntimacyLv.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<MstIdolIntimacyLv>;

bool MstIdolIntimacyLv::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  if (!json || json->IsNull()) return false;
  level = mstjson::Int(json, "level");
  rewardType = mstjson::Int(json, "rewardType");
  rewardDescription = mstjson::Str(json, "rewardDescription");
  voiceIndex = mstjson::Int(json, "voiceIndex");
  // Dividing by a float keeps the fraction: 150 becomes 0.015, while the next line keeps 150 as an
  // integer.
  upSuicidePctg = mstjson::Float(json, "upSuicidePctg") / 10000.0f;
  upSuicidePctgNum = mstjson::Int(json, "upSuicidePctg");
  return true;
}

std::shared_ptr<MstIdolIntimacyLv> MstIdolIntimacyLvList::FindByLevel(int level) const {
  return mstjson::FindFirst(*this, [&](const MstIdolIntimacyLv& r) { return r.level == level; });
}
