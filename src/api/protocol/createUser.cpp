#include "api/protocol/createUser.h"

#include "api/protocol/ProtocolRead.h"
#include "data/GameData.h"
#include "data/model/RecordJson.h"
#include "platform/Device.h"

namespace mallowfen::protocol {

using namespace recordjson;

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
    gd.contractVerId = Int(j, "contractVerId");
    gd.privacyPolicyVerId = Int(j, "privacyPolicyVerId");
    gd.encryptUserId = Str(j, "encryptUserId");
    gd.userId = Int(j, "userId");
    gd.Save();
  });
}

}  // namespace mallowfen::protocol
