/*
 * Builds the login request from the shared GameData and writes the reply back into it. Create runs
 * the common part, adds the login keys and lets SetPurchase attach the receipts loaded from the
 * pending file. Parse matches the server's results against that same androidSavePurchaseList by
 * signature, drops the settled receipts and saves the rest. GameData's _userInfo must be set
 * before either step, and _userData before Parse.
 */
#include "api/protocol/login.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "api/protocol/PurchaseService.h"
#include "data/GameData.h"
#include "data/model/androidPurchase.h"
#include "data/model/androidSavePurchase.h"
#include "data/model/userData.h"
#include "data/model/userInfo.h"
#include "foundation/RecordJson.h"
#include "foundation/Debug.h"
#include "foundation/Utility.h"

namespace mallowfen::protocol {

using namespace recordjson;

login::login() : Protocol("login") {}

bool login::Create() {
  errorCode_ = 0;
  // Comes first because the keys below go into joRequest; a failure returns before the token is
  // cleared.
  if (!Protocol::Create()) {
    errorCode_ = -1;
    return false;
  }
  try {
    GameData& gd = GameData::Instance();
    // The request already carries the token of the previous login of this
    // run; the new one comes with the reply.
    gd.token.clear();
    joRequest->AddField("contractVerId", gd.contractVerId);
    joRequest->AddField("privacyPolicyVerId", gd.privacyPolicyVerId);
    joRequest->AddField("clientDeviceKey", gd.deviceId);
    // The result is ignored on purpose of the flow: with unreadable receipts the login still goes
    // out, carrying an empty list.
    SetPurchase();
    return true;
  } catch (...) {
    Debug::LogCurrentException("api: the request login cannot be built and is not sent");
    errorCode_ = -2;
    return false;
  }
}

bool login::SetPurchase() {
  userInfo& info = *GameData::Instance()._userInfo;
  try {
    auto array = JSONObject::Create(JSONObject::Type::ARRAY);
    auto pending = info.androidSavePurchaseList ? info.androidSavePurchaseList
                                                : std::make_shared<androidSavePurchaseList>();
    std::optional<std::string> text = pending->LoadPurchaseList();
    // Text without "signature" has no receipt to send, so it is not parsed and the array stays
    // empty.
    if (text && !text->empty() && text->find("signature") != std::string::npos) {
      auto list = androidSavePurchaseList::FromJson(*text);
      if (!list) throw std::runtime_error("unreadable pending receipts");
      // Replaces the list in memory, so that Parse can find these records by signature.
      info.androidSavePurchaseList = list;
      for (const auto& record : list->androidSavePurchases) {
        if (!record) continue;
        androidPurchase purchase;
        purchase.purchaseTransactionId = 0;
        purchase.signature = record->signature;
        purchase.purchaseResultJson = record->purchaseResultJson;
        array->Add(purchase.CreateJSON());
      }
    }
    joRequest->AddField("androidPurchaseList", array);
    return true;
  } catch (...) {
    Debug::LogCurrentException(
        "api: the saved purchases cannot be read; their file is removed and none is sent");
    if (auto path =
            Utility::PathCombine(Utility::PersistentDataPath(), androidSavePurchaseList::name)) {
      // The error_code overload keeps a failed removal from throwing out of this handler.
      std::error_code ec;
      std::filesystem::remove(*path, ec);
    }
    info.androidSavePurchaseList = std::make_shared<androidSavePurchaseList>();
    // The key may already be there if the exception came late; the test avoids adding it twice.
    if (joRequest && !joRequest->HasField("androidPurchaseList"))
      joRequest->AddField("androidPurchaseList", JSONObject::Create(JSONObject::Type::ARRAY));
    return false;
  }
}

bool login::Parse(const JSONObjectPtr& jsonobj) {
  if (!Protocol::Parse(jsonobj)) return false;
  try {
    const JSONObjectPtr& j = jsonobj;
    GameData& gd = GameData::Instance();
    gd.token = Str(j, "token");
    gd.needDispLoginBonus = Bool(j, "needDispLoginBonus");
    gd.needDispSsLoginBonus = Bool(j, "needDispSsLoginBonus");
    gd.needDispSpecialLoginBonus = Bool(j, "needDispSpecialLoginBonus");
    gd.needDispBirthdayLoginBonus = Bool(j, "needDispBirthdayLoginBonus");
    gd.needDispComeBackLoginBonus = Bool(j, "needDispComeBackLoginBonus");
    gd.needDistEventReward = Bool(j, "needDistEventReward");
    gd._userData->remainOpenCnt = Int(j, "remainOpenCnt");
    gd.graduateMsg = Str(j, "graduateMsg");
    gd.costumeUpSuicidePctg = Int(j, "costumeUpSuicidePctg");

    if (j->HasField("masterGroupIdList")) {
      masterGroupIdList = std::make_shared<std::vector<int>>();
      // A null element becomes 0, so group ids 3, null, 7 give 3, 0, 7.
      for (const JSONObjectPtr& e : Elements(Field(j, "masterGroupIdList")))
        masterGroupIdList->push_back(e ? e->GetInt("groupId", 0) : 0);
    }
    if (j->HasField("notDispOshiMemberIdList")) {
      gd.notDispOshiMemberIdList = std::make_shared<std::vector<int>>();
      for (const JSONObjectPtr& e : Elements(Field(j, "notDispOshiMemberIdList")))
        gd.notDispOshiMemberIdList->push_back(e ? e->GetInt("memberId", 0) : 0);
    }

    // Reset before the results are read, so a flag from an earlier login cannot linger. The
    // transaction ids are cleared too, even when the reply has no results.
    gd.needDispReflect = false;
    PurchaseService* purchases = PurchaseService::Instance();
    if (purchases) purchases->transactionIds().clear();

    if (j->HasField("distAndroidPurchaseResultList")) {
      DistAndroidPurchaseResultList results;
      results.ParseJSON(j->GetField("distAndroidPurchaseResultList"));
      if (!gd._userInfo->androidSavePurchaseList)
        gd._userInfo->androidSavePurchaseList = std::make_shared<androidSavePurchaseList>();
      androidSavePurchaseList& pending = *gd._userInfo->androidSavePurchaseList;
      for (const auto& result : results) {
        // Status 10 leaves the receipt pending. Any other status removes the record with that
        // signature, and 1 also raises needDispReflect: for statuses 1, 10, 2 the first and third
        // records go and the second stays.
        if (!result || result->status == 10) continue;
        if (result->status == 1) gd.needDispReflect = true;
        auto record = pending.FindBySignature(result->signature);
        if (!record) continue;
        if (purchases) purchases->transactionIds().push_back(record->transactionId);
        auto& list = pending.androidSavePurchases;
        // Needs record to be an element of this list, since erasing end() is undefined.
        list.erase(std::find(list.begin(), list.end(), record));
      }
      // Saved once, after the removals, so that settled receipts are not loaded and sent again.
      pending.SavePurchaseList();
    }

    if (j->HasField("userInfo")) gd._userInfo->ParseJSON(j);
    // Reached only when nothing above threw; values assigned before an exception stay in GameData.
    gd._userData->needLogin = false;
    // Purchases start here only when no master-data group is listed.
    if ((!masterGroupIdList || masterGroupIdList->empty()) && purchases) purchases->Initialize();
    return true;
  } catch (...) {
    Debug::LogCurrentException("api: the reply of login cannot be read and counts as failed");
    return false;
  }
}

}  // namespace mallowfen::protocol
