/*
 * Requests missions of a chosen kind and keeps the list from the reply.
 */
#include "api/protocol/getMissionInfo.h"

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

getMissionInfo::getMissionInfo() : Protocol("getMissionInfo") {}

bool getMissionInfo::Create(MissionGetType type) {
  // The enum is cast so that the request carries its plain integer value.
  return CreateWith([&](JSONObject& r) { r.AddField("type", static_cast<int>(type)); });
}

bool getMissionInfo::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    // The key says mission event, while the list type is the general MstMissionList.
    mstMissionEventList = read::IfPresent<MstMissionList>(j, "mstMissionEventList");
  });
}

}  // namespace mallowfen::protocol
