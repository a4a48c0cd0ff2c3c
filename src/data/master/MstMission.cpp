/*
 * Reads missions, with their clear condition and reward, from JSON and finds them by missionId.
 * The numbers are stored as sent, without a check of types or ranges.
 */
#include "data/master/MstMission.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<MstMission>;

bool MstMission::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  if (!json || json->IsNull()) return false;
  missionId = mstjson::Int(json, "missionId");
  missionName = mstjson::Str(json, "missionName");
  missionType = mstjson::Int(json, "missionType");
  clearType = mstjson::Int(json, "clearType");
  // The three parameters are read whatever clearType is; a key that is absent gives 0, the same as
  // a sent 0.
  clearParam1 = mstjson::Int(json, "clearParam1");
  clearParam2 = mstjson::Int(json, "clearParam2");
  clearParam3 = mstjson::Int(json, "clearParam3");
  rewardType = mstjson::Int(json, "rewardType");
  rewardId = mstjson::Int(json, "rewardId");
  rewardCnt = mstjson::Int(json, "rewardCnt");
  description = mstjson::Str(json, "description");
  return true;
}

std::shared_ptr<MstMission> MstMissionList::FindById(int id) const {
  return mstjson::FindFirst(*this, [&](const MstMission& r) { return r.missionId == id; });
}
