/*
 * Builds the takeover request from the device name, mail address and password, then hands the
 * reply to a storing function.
 */
#include "api/protocol/transferGameData.h"

#include "api/protocol/ProtocolAccount.h"

namespace mallowfen::protocol {

transferGameData::transferGameData() : Protocol("transferGameData") {}

bool transferGameData::Create(const std::string& deviceName, const std::string& mailAddress,
                              const std::string& password) {
  return CreateWith([&](JSONObject& r) {
    r.AddField("deviceName", deviceName);
    r.AddField("mailAddress", mailAddress);
    r.AddField("password", password);
  });
}

bool transferGameData::Parse(const JSONObjectPtr& jsonobj) {
  // The Apple and LINE takeovers use this same handler, so changing it affects all three.
  return ParseWith(jsonobj, account::StoreTransferred);
}

}  // namespace mallowfen::protocol
