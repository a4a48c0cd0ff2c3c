/*
 * Asks where to play for a matching type and stores the server's address, port, key and playing
 * flag.
 */
#include "api/protocol/getMultiServerInfo.h"

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

getMultiServerInfo::getMultiServerInfo() : Protocol("getMultiServerInfo") {}

bool getMultiServerInfo::Create(int matchingType) {
  return CreateWith([&](JSONObject& r) { r.AddField("matchingType", matchingType); });
}

bool getMultiServerInfo::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    // The reply keys are serverIp and serverPortNo, while the members start with multiServer.
    multiServerIp = Str(j, "serverIp");
    multiServerPort = Int(j, "serverPortNo");
    authKey = Int(j, "authKey");
    isPlaying = Bool(j, "isPlaying");
  });
}

}  // namespace mallowfen::protocol
