/*
 * Sends the device model and the player's name, then stores the new account's keys in GameData.
 */
#include "api/protocol/createUser.h"

#include "api/protocol/ProtocolAccount.h"
#include "platform/Device.h"

namespace mallowfen::protocol {

createUser::createUser() : Protocol("createUser") {}

bool createUser::Create(const std::string& playerName, int langType) {
  (void)langType;  // accepted, not sent
  return CreateWith([&](JSONObject& r) {
    r.AddField("deviceName", platform::Device::Model());
    r.AddField("playerName", playerName);
  });
}

bool createUser::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    GameData& gd = GameData::Instance();
    account::StoreKeys(gd, j);
    // Saved after all the keys are set; an exception in StoreKeys skips the save and makes Parse
    // false.
    gd.Save();
  });
}

}  // namespace mallowfen::protocol
