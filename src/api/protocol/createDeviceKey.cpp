/*
 * Sends the client's device key and stores the one the server returns. Parse does not use
 * ParseWith because a failed base Parse must also clear the master data. The key and the master
 * data are then handled in separate steps with different outcomes on failure.
 */
#include "api/protocol/createDeviceKey.h"

#include "api/protocol/ProtocolRead.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "foundation/RecordJson.h"
#include "foundation/Debug.h"

namespace mallowfen::protocol {

using namespace recordjson;

createDeviceKey::createDeviceKey() : Protocol("createDeviceKey") {}

bool createDeviceKey::Create(const std::string& clientDeviceKey) {
  return CreateWith([&](JSONObject& r) { r.AddField("clientDeviceKey", clientDeviceKey); });
}

bool createDeviceKey::Parse(const JSONObjectPtr& jsonobj) {
  if (!Protocol::Parse(jsonobj)) {
    if (MasterDataBase* master = MasterData::Instance()) master->Clear();
    return false;
  }
  try {
    GameData& gd = GameData::Instance();
    deviceKey = Str(jsonobj, "deviceKey");
    gd.deviceKey = deviceKey;
    gd.Save();
  } catch (...) {
    Debug::LogCurrentException(
        "api: the reply of createDeviceKey cannot be read and counts as failed");
    return false;
  }
  // The device key is already saved, so an exception here is only logged and the reply still
  // counts as a success.
  try {
    if (MasterDataBase* master = MasterData::Instance()) master->ParseJSON(jsonobj);
  } catch (...) {
    Debug::LogCurrentException("api: the master data in the createDeviceKey reply are not stored");
  }
  return true;
}

}  // namespace mallowfen::protocol
