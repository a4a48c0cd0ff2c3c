/*
 * Reads draw options from JSON and looks them up in their list by id or by draw count.
 */
#include "data/master/MstGacha.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

// Supplies the list code that the header's extern declaration keeps other units from generating.
template class mallowfen::JSonBasedList<MstGacha>;

bool MstGacha::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  if (!json || json->IsNull()) return false;
  gachaId = mstjson::Int(json, "gachaId");
  gachaName = mstjson::Str(json, "gachaName");
  costType = mstjson::Int(json, "costType");
  cost = mstjson::Int(json, "cost");
  lotCnt = mstjson::Int(json, "lotCnt");
  return true;
}

std::shared_ptr<MstGacha> MstGachaList::FindById(int gachaId) const {
  return mstjson::FindFirst(*this, [&](const MstGacha& r) { return r.gachaId == gachaId; });
}

// When several options share a lotCnt, the earliest in the list wins.
std::shared_ptr<MstGacha> MstGachaList::FindByLotCnt(int lotCnt) const {
  return mstjson::FindFirst(*this, [&](const MstGacha& r) { return r.lotCnt == lotCnt; });
}
