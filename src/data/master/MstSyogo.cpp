/*
 * Fills title records from JSON and finds one by syogoId.
 */
#include "data/master/MstSyogo.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<MstSyogo>;

bool MstSyogo::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  // Refusing here, ahead of the first assignment, means a false result leaves the record exactly
  // as it was before.
  if (!json || json->IsNull()) return false;
  syogoId = mstjson::Int(json, "syogoId");
  syogoName = mstjson::Str(json, "syogoName");
  syogoType = mstjson::Int(json, "syogoType");
  eventNumber = mstjson::Int(json, "eventNumber");
  bgId = mstjson::Int(json, "bgId");
  return true;
}

std::shared_ptr<MstSyogo> MstSyogoList::FindById(int syogoId) const {
  return mstjson::FindFirst(*this, [&](const MstSyogo& r) { return r.syogoId == syogoId; });
}
