/*
 * Sends the common keys alone and keeps the reply's urlMessage. The text is read only after the
 * base Parse accepted the reply.
 */
#include "api/protocol/createSnsInviteUrl.h"

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

createSnsInviteUrl::createSnsInviteUrl() : Protocol("createSnsInviteUrl") {}

bool createSnsInviteUrl::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) { urlMessage = Str(j, "urlMessage"); });
}

}  // namespace mallowfen::protocol
