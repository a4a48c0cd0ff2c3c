/*
 * Reads the id and name of a prepared card stack and finds a stack by its id.
 */
#include "data/master/MstDebugTsumikomi.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

// The single instantiation behind the header's extern declaration.
template class mallowfen::JSonBasedList<MstDebugTsumikomi>;

bool MstDebugTsumikomi::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  if (!json || json->IsNull()) return false;
  tsumikomiId = mstjson::Int(json, "tsumikomiId");
  tsumikomiName = mstjson::Str(json, "tsumikomiName");
  return true;
}

std::shared_ptr<MstDebugTsumikomi> MstDebugTsumikomiList::FindById(int tsumikomiId) const {
  return mstjson::FindFirst(
      *this, [&](const MstDebugTsumikomi& r) { return r.tsumikomiId == tsumikomiId; });
}
