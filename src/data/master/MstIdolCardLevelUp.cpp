/*
 * Loads level curves for cards and answers how much experience a level takes on a given curve. The
 * lookup goes through two lists: the curve by type, then the level inside it.
 */
#include "data/master/MstIdolCardLevelUp.h"
#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<CardLevel>;
template class mallowfen::JSonBasedList<MstIdolCardLevelUp>;

bool CardLevel::ParseJSON(const recordjson::Json& json) {
  if (!json) return false;
  level = mstjson::Int(json, "level");
  maxExp = mstjson::Int(json, "maxExp");
  return true;
}

std::shared_ptr<CardLevel> CardLevelList::FindByLevel(int level) const {
  return mstjson::FindFirst(*this, [&](const CardLevel& r) { return r.level == level; });
}

bool MstIdolCardLevelUp::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  if (!json || json->IsNull()) return false;
  levelUpType = mstjson::Int(json, "levelUpType");
  levelList = std::make_shared<CardLevelList>();
  // The list gets the field's value rather than the record, since its own name, CardLevelList,
  // isn't the key used here.
  if (json->HasField("levelList")) levelList->ParseJSON(json->GetField("levelList"));
  return true;
}

std::shared_ptr<MstIdolCardLevelUp> MstIdolCardLevelUpList::FindByType(int levelUpType) const {
  return mstjson::FindFirst(
      *this, [&](const MstIdolCardLevelUp& r) { return r.levelUpType == levelUpType; });
}

// Searches by level and returns the maxExp found. With a curve 2 that holds level 3 at 500, (2, 3)
// gives 500 and (2, 4) gives 0, which can't be told from a stored 0.
int MstIdolCardLevelUpList::FindByMaxExp(int levelUpType, int level) const {
  auto curve = FindByType(levelUpType);
  if (!curve || !curve->levelList) return 0;
  auto entry = curve->levelList->FindByLevel(level);
  return entry ? entry->maxExp : 0;
}
