/*
 * Builds the takeover request from a LINE access token alone, with no device name, and stores the
 * reply as the other takeovers do.
 */
#include "api/protocol/transferGameDataByLine.h"

#include "api/protocol/ProtocolAccount.h"

namespace mallowfen::protocol {

transferGameDataByLine::transferGameDataByLine() : Protocol("transferGameDataByLine") {}

bool transferGameDataByLine::Create(const std::string& accessToken) {
  return CreateWith([&](JSONObject& r) { r.AddField("accessToken", accessToken); });
}

bool transferGameDataByLine::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, account::StoreTransferred);
}

}  // namespace mallowfen::protocol
