/*
 * Fills entertainer records from JSON and finds one by talentId.
 */
#include "data/master/MstTalent.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<MstTalent>;

bool MstTalent::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  // Tests the pointer before calling IsNull on it; either case leaves the fields untouched.
  if (!json || json->IsNull()) return false;
  talentId = mstjson::Int(json, "talentId");
  talentName = mstjson::Str(json, "talentName");
  work = mstjson::Str(json, "work");
  return true;
}

std::shared_ptr<MstTalent> MstTalentList::FindById(int talentId) const {
  return mstjson::FindFirst(*this, [&](const MstTalent& r) { return r.talentId == talentId; });
}
