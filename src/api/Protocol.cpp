/*
 * Builds the common fields of a request and reads those of a reply. Create fills joRequest from
 * GameData, and the pipeline later sends its text. Parse copies the shared reply fields into the
 * message and GameData, then decides whether the reply is a success. Two result codes act on
 * shared state before failing: 4 can move the client to another server, and 302 clears GameData.
 */
#include "api/Protocol.h"

#include "api/Client.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/model/userInfo.h"

namespace mallowfen::protocol {

Protocol::Protocol(std::string n) : name_(std::move(n)) {}

Protocol::Protocol() = default;

Protocol::~Protocol() = default;

bool Protocol::Create() {
  // A fresh object on each call, so nothing is left from an earlier Create. After a false return
  // it may be partly filled.
  joRequest = JSONObject::Create(JSONObject::Type::OBJECT);
  try {
    const GameData& gd = GameData::Instance();
    const Client* client = Client::Instance();
    joRequest->AddField("userId", gd.userId);
    joRequest->AddField("encryptUserId", gd.encryptUserId);
    joRequest->AddField("deviceKey", gd.deviceKey);
    joRequest->AddField("token", gd.token);
    joRequest->AddField("appVer", client ? client->version : std::string("1.0.0"));
    joRequest->AddField("osType", gd.osType);
    joRequest->AddField("osVer", gd.osVer);
    // The version list is part of the request, so Create fails until MasterData exists.
    MasterDataBase* master = MasterData::Instance();
    if (!master) return false;
    master->SetVersionList(joRequest);
    return true;
  } catch (...) {
    return false;
  }
}

bool Protocol::Parse(const JSONObjectPtr& jsonobj) {
  if (!jsonobj || !jsonobj->IsObject()) return false;
  joResult = jsonobj;
  try {
    const JSONObject& j = *jsonobj;
    GameData& gd = GameData::Instance();
    resultType = j.GetInt("resultType", 0);
    resultCode = j.GetInt("resultCode", 0);
    nextSceneType = j.GetInt("nextSceneType", 0);
    dialogMsg = j.GetString("dialogMsg", "").value_or("");
    serverIp = j.GetString("serverIp", "").value_or("");
    storeUrl = j.GetString("storeUrl", "").value_or("");
    newContractVerId = j.GetInt("newContractVerId", 0);
    newPrivacyPolicyVerId = j.GetInt("newPrivacyPolicyVerId", 0);
    // Written even when the reply goes on to fail; a missing flag becomes false instead of keeping
    // its old value.
    gd.needDispButton = j.GetBool("needDispButton", false);
    gd.isDispAtt = j.GetBool("isDispAtt", false);
    gd.needDispAutoDeckButton = j.GetBool("needDispAutoDeckButton", false);
    gd.serverDate = j.GetString("currentDate", std::nullopt);

    if (j.HasField("userId")) {
      int userId = j.GetInt("userId", 0);
      // Zero counts as no id, and an unchanged id skips the save.
      if (userId != 0 && userId != gd.userId) {
        gd.userId = userId;
        gd.Save();
      }
    }
    if (resultCode == 4) {
      // A redirect without an address would leave every later request with
      // no server; the old address is kept then.
      Client* client = Client::Instance();
      if (client && !serverIp.empty()) client->serverURL = serverIp;
      return false;
    }
    if (resultCode == 302) {
      gd.Clear();
      return false;
    }
    // Codes 4 and 302 are tested first, so they take effect whatever resultType says. Player data
    // below is taken from successful replies only.
    if (resultType != 0) return false;
    if (j.HasField("userData")) gd.ParseUserData(jsonobj);
    if (j.HasField("userInfo")) gd._userInfo->ParseJSON(jsonobj);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace mallowfen::protocol
