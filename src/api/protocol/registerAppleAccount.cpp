/*
 * Sends the Apple sign-in response with a force flag and reads back isConfirm.
 */
#include "api/protocol/registerAppleAccount.h"

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

registerAppleAccount::registerAppleAccount() : Protocol("registerAppleAccount") {}

bool registerAppleAccount::Create(const std::string& appleResponse, bool isForceRegist) {
  return CreateWith([&](JSONObject& r) {
    r.AddField("appleResponse", appleResponse);
    r.AddField("isForceRegist", isForceRegist);
  });
}

bool registerAppleAccount::Parse(const JSONObjectPtr& jsonobj) {
  // A reply with isConfirm set is still a successful Parse, so callers must look at the flag as
  // well as at the return value.
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) { isConfirm = Bool(j, "isConfirm"); });
}

}  // namespace mallowfen::protocol
