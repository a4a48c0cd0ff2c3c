/*
 * Reads non-player characters from JSON and finds them by npcId.
 */
#include "data/master/MstNpc.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<MstNpc>;

bool MstNpc::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  if (!json || json->IsNull()) return false;
  npcId = mstjson::Int(json, "npcId");
  // The record keeps just the icon's id; the icon itself has to be looked up by that number, as
  // MstIconList::FindById does.
  iconId = mstjson::Int(json, "iconId");
  npcName = mstjson::Str(json, "npcName");
  syogoId = mstjson::Int(json, "syogoId");
  return true;
}

std::shared_ptr<MstNpc> MstNpcList::FindById(int npcId) const {
  return mstjson::FindFirst(*this, [&](const MstNpc& r) { return r.npcId == npcId; });
}
