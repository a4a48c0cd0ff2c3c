#include "api/protocol/getMultiSpecialEventInfo.h"

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

getMultiSpecialEventInfo::getMultiSpecialEventInfo() : Protocol("getMultiSpecialEventInfo") {}

bool getMultiSpecialEventInfo::Create(int eventType) {
  return CreateWith([&](JSONObject& r) { r.AddField("eventType", eventType); });
}

bool getMultiSpecialEventInfo::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    // The record keeps the older generation word; the key carries the newer one.
    idol13thGen = read::IfPresent<class idol13thGen>(j, "idol17thGen");
  });
}

}  // namespace mallowfen::protocol
