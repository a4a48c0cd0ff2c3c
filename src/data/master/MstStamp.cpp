/*
 * Fills stamp records from JSON and finds one by stampId.
 */
#include "data/master/MstStamp.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<MstStamp>;

bool MstStamp::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  // A missing or JSON null record is refused before any field changes, so earlier values stay.
  if (!json || json->IsNull()) return false;
  stampId = mstjson::Int(json, "stampId");
  stampName = mstjson::Str(json, "stampName");
  idolName = mstjson::Str(json, "idolName");
  return true;
}

std::shared_ptr<MstStamp> MstStampList::FindById(int stampId) const {
  return mstjson::FindFirst(*this, [&](const MstStamp& r) { return r.stampId == stampId; });
}
