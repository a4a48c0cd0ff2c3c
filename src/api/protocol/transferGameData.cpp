#include "api/protocol/transferGameData.h"

#include "api/protocol/ProtocolRead.h"
#include "data/GameData.h"
#include "data/model/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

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
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    GameData& gd = GameData::Instance();
    gd.contractVerId = Int(j, "contractVerId");
    gd.privacyPolicyVerId = Int(j, "privacyPolicyVerId");
    gd.encryptUserId = Str(j, "encryptUserId");
    gd.userId = Int(j, "userId");
    gd._userData->memberId = Int(j, "memberId");
    gd.Save();
  });
}

}  // namespace mallowfen::protocol
