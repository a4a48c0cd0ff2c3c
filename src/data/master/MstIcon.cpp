/*
 * Reads player icons from JSON and finds them by id, with a null or JSON-null input refused before
 * a field changes.
 */
#include "data/master/MstIcon.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

// Emits the list's members here; without it, units that see the header's extern declaration would
// fail to link.
template class mallowfen::JSonBasedList<MstIcon>;

bool MstIcon::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  if (!json || json->IsNull()) return false;
  iconId = mstjson::Int(json, "iconId");
  costumeId = mstjson::Int(json, "costumeId");
  iconName = mstjson::Str(json, "iconName");
  rarityType = mstjson::Int(json, "rarityType");
  iconBgId = mstjson::Int(json, "iconBgId");
  return true;
}

std::shared_ptr<MstIcon> MstIconList::FindById(int iconId) const {
  return mstjson::FindFirst(*this, [&](const MstIcon& r) { return r.iconId == iconId; });
}
