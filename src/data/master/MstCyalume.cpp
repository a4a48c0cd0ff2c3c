/*
 * Reads glowstick colours from JSON and finds one by cyalumeId.
 */
#include "data/master/MstCyalume.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<MstCyalume>;

bool MstCyalume::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  // Null input leaves the record as it was and reports false.
  if (!json || json->IsNull()) return false;
  cyalumeId = mstjson::Int(json, "cyalumeId");
  cyalumeName = mstjson::Str(json, "cyalumeName");
  return true;
}

std::shared_ptr<MstCyalume> MstCyalumeList::FindById(int cyalumeId) const {
  return mstjson::FindFirst(*this, [&](const MstCyalume& r) { return r.cyalumeId == cyalumeId; });
}
