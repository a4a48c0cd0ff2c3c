/*
 * Builds the takeover request from the device name and the Apple sign-in response, which is passed
 * on as an unexamined string.
 */
#include "api/protocol/transferGameDataByApple.h"

#include "api/protocol/ProtocolAccount.h"

namespace mallowfen::protocol {

transferGameDataByApple::transferGameDataByApple() : Protocol("transferGameDataByApple") {}

bool transferGameDataByApple::Create(const std::string& deviceName,
                                     const std::string& appleResponse) {
  return CreateWith([&](JSONObject& r) {
    r.AddField("deviceName", deviceName);
    r.AddField("appleResponse", appleResponse);
  });
}

bool transferGameDataByApple::Parse(const JSONObjectPtr& jsonobj) {
  // Reply handling is shared with the other takeovers; only the request fields differ.
  return ParseWith(jsonobj, account::StoreTransferred);
}

}  // namespace mallowfen::protocol
