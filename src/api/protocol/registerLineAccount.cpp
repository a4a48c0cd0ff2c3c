/*
 * Sends the caller's LINE access token as the one key this request adds.
 */
#include "api/protocol/registerLineAccount.h"

namespace mallowfen::protocol {

registerLineAccount::registerLineAccount() : Protocol("registerLineAccount") {}

bool registerLineAccount::Create(const std::string& accessToken) {
  return CreateWith([&](JSONObject& r) { r.AddField("accessToken", accessToken); });
}

}  // namespace mallowfen::protocol
