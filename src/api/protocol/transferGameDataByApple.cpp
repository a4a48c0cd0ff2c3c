#include "api/protocol/transferGameDataByApple.h"

#include "api/protocol/ProtocolRead.h"
#include "data/GameData.h"
#include "data/model/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

transferGameDataByApple::transferGameDataByApple() : Protocol("transferGameDataByApple") {}

bool transferGameDataByApple::Create(const std::string& deviceName,
                                     const std::string& appleResponse) {
  return CreateWith([&](JSONObject& r) {
    r.AddField("deviceName", deviceName);
    r.AddField("appleResponse", appleResponse);
  });
}

bool transferGameDataByApple::Parse(const JSONObjectPtr& jsonobj) {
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
