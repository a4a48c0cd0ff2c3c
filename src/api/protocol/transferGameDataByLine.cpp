#include "api/protocol/transferGameDataByLine.h"

#include "api/protocol/ProtocolRead.h"
#include "data/GameData.h"
#include "data/model/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

transferGameDataByLine::transferGameDataByLine() : Protocol("transferGameDataByLine") {}

bool transferGameDataByLine::Create(const std::string& accessToken) {
  return CreateWith([&](JSONObject& r) { r.AddField("accessToken", accessToken); });
}

bool transferGameDataByLine::Parse(const JSONObjectPtr& jsonobj) {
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
