/*
 * Asks for the state of one event type and reads five possible event records from the reply. Each
 * record has its own key and type, and the requested eventType does not decide which are read.
 */
#include "api/protocol/getMultiBasicEventInfo.h"

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

getMultiBasicEventInfo::getMultiBasicEventInfo() : Protocol("getMultiBasicEventInfo") {}

bool getMultiBasicEventInfo::Create(int eventType) {
  return CreateWith([&](JSONObject& r) { r.AddField("eventType", eventType); });
}

bool getMultiBasicEventInfo::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    // In these lines class names the type, as each member hides its own.
    lotteryInfo = read::IfPresent<class lotteryInfo>(j, "lotteryInfo");
    minChalleInfo = read::IfPresent<class minChalleInfo>(j, "minChalleInfo");
    gpInfo = read::IfPresent<class gpInfo>(j, "gpInfo");
    lockBoxInfo = read::IfPresent<class lockBoxInfo>(j, "lockBoxInfo");
    highLowInfo = read::IfPresent<class highLowInfo>(j, "highLowInfo");
  });
}

}  // namespace mallowfen::protocol
