/*
 * Sends a draw for one gacha and member, and stores the outcome in the GameData singleton, not in
 * this object. The screens that show the draw therefore share one set of results, which the next
 * parsed draw replaces.
 */
#include "api/protocol/gacha.h"

#include "api/protocol/ProtocolRead.h"
#include "data/GameData.h"
#include "data/master/GachaRecords.h"
#include "data/model/userIdolCard.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

gacha::gacha() : Protocol("gacha") {}

bool gacha::Create(int gachaId, int memberId) {
  return CreateWith([&](JSONObject& r) {
    r.AddField("gachaId", gachaId);
    r.AddField("memberId", memberId);
  });
}

bool gacha::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    GameData& gd = GameData::Instance();
    gd.gacha_prizeType = Int(j, "prizeType");
    // A new list for this reply keeps prizes from piling up on the last draw's; a shared_ptr
    // copied earlier still points at the old list.
    gd.gacha_winPrizeList = std::make_shared<std::vector<std::shared_ptr<winPrize>>>();
    for (const JSONObjectPtr& e : Elements(Field(j, "winPrizeList"))) {
      auto prize = std::make_shared<winPrize>();
      prize->ParseJSON(e);
      gd.gacha_winPrizeList->push_back(std::move(prize));
    }
    gd.getKiramekiPt = Int(j, "getKiramekiPt");
    gd.gacha_omakeList = std::make_shared<std::vector<std::shared_ptr<GachaReward>>>();
    for (const JSONObjectPtr& e : Elements(Value(j, "omakeList"))) {
      auto reward = std::make_shared<GachaReward>();
      reward->ParseJSON(e);
      gd.gacha_omakeList->push_back(std::move(reward));
    }
    // Replaced before the key is checked, so a reply without level-ups leaves a new default
    // object, neither null nor the last draw's.
    gd._cardLevelUpInfoList = std::make_shared<cardLevelUpInfoList>();
    if (j->HasField("cardLevelUpInfoList"))
      gd._cardLevelUpInfoList->ParseJSON(j->GetField("cardLevelUpInfoList"));
  });
}

}  // namespace mallowfen::protocol
