/*
 * Asks for the gacha groups of one member and copies the counts, the member id and the group list
 * from the reply into this object.
 */
#include "api/protocol/getGachaInfo.h"

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

getGachaInfo::getGachaInfo() : Protocol("getGachaInfo") {}

bool getGachaInfo::Create(int memberId) {
  return CreateWith([&](JSONObject& r) { r.AddField("memberId", memberId); });
}

bool getGachaInfo::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    cardGachaTicketCnt = Int(j, "cardGachaTicketCnt");
    memberId = Int(j, "memberId");
    remainCnt = Int(j, "remainCnt");
    // The groups arrive under the general key masterDataInfo, not under a key named after the
    // list.
    mstGachaGroupList = read::IfPresent<MstGachaGroupList>(j, "masterDataInfo");
  });
}

}  // namespace mallowfen::protocol
