/*
 * Sends a card's serial number and keeps the movieUrl string of the reply.
 */
#include "api/protocol/getIdolMovieUrl.h"

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

getIdolMovieUrl::getIdolMovieUrl() : Protocol("getIdolMovieUrl") {}

// The serial number is 64 bits wide; passing it through an int on the way here could cut it off.
bool getIdolMovieUrl::Create(int64_t cardSerialNo) {
  return CreateWith([&](JSONObject& r) { r.AddField("cardSerialNo", cardSerialNo); });
}

bool getIdolMovieUrl::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) { movieUrl = Str(j, "movieUrl"); });
}

}  // namespace mallowfen::protocol
