/*
 * Builds the request that starts a match and reads the reply into the message's fields. Create
 * adds the match keys whether or not the common part succeeded. Parse lets the base check the
 * reply first, then turns the seat objects into MemberInfo records and hands the player data to
 * GameData.
 */
#include "api/protocol/beginSingleGame.h"

#include "api/protocol/ProtocolRead.h"
#include "data/GameData.h"
#include "data/model/userInfo.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

beginSingleGame::beginSingleGame() : Protocol("beginSingleGame") {}

bool beginSingleGame::MemberInfo::ParseJSON(const JSONObjectPtr& json) {
  if (!json) return false;
  playerId = Int(json, "playerId");
  cardId = Int(json, "cardId");
  iconId = Int(json, "iconId");
  syogoId = Int(json, "syogoId");
  syogoCnt = Int(json, "syogoCnt");
  userType = Int(json, "userType");
  playerRank = Int(json, "playerRank");
  playerName = Str(json, "playerName");
  // The reply carries tenths as an integer: 57 becomes 5.7. Dividing by 10.0f keeps the fraction.
  issuiRyoku = static_cast<float>(Int(json, "issuiRyoku")) / 10.0f;
  fugoType = Int(json, "fugoType");
  spoofingType = Int(json, "spoofingType");
  deck = Str(json, "deck");
  return true;
}

bool beginSingleGame::Create(int heartCnt, int coinUpTicketId, int cardExpUpTicketId,
                             int spoofingType, int cardDeckId, bool isRetry) {
  // The common part's result is not looked at: the match keys always go out.
  Protocol::Create();
  // joRequest can still be null after a failed base Create, and AddOwnKeys dereferences it.
  if (!joRequest) joRequest = JSONObject::Create(JSONObject::Type::OBJECT);
  AddOwnKeys([&](JSONObject& r) {
    r.AddField("heartCnt", heartCnt);
    r.AddField("coinUpTicketId", coinUpTicketId);
    r.AddField("cardExpUpTicketId", cardExpUpTicketId);
    r.AddField("spoofingType", spoofingType);
    r.AddField("cardDeckId", cardDeckId);
    r.AddField("isRetry", isRetry);
    r.AddField("issuiryoku", GameData::Instance().totalPctg);
    r.AddField("tsumikomiId", 0);
    r.AddField("seatIndex", 0);
  });
  return true;
}

bool beginSingleGame::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    gameTransactionId = Long(j, "gameTransactionId");
    timeBonusFlg = Bool(j, "timeBonusFlg");
    guideMemberId = Int(j, "guideMemberId");
    // A fresh list for each reply, so parsing twice does not append seats to the earlier ones.
    memberInfoList = std::make_shared<std::vector<std::shared_ptr<MemberInfo>>>();
    for (const JSONObjectPtr& seat : Elements(Field(j, "seatList"))) {
      // Entries that are not objects are skipped, so the list can be shorter than seatList and its
      // indexes can differ.
      if (!seat || !seat->IsObject()) continue;
      auto info = std::make_shared<MemberInfo>();
      info->ParseJSON(seat);
      memberInfoList->push_back(std::move(info));
    }
    GameData& gd = GameData::Instance();
    // Both calls take the whole reply, not the value of the key just tested.
    if (j->HasField("userData")) gd.ParseUserData(j);
    if (j->HasField("userInfo")) gd._userInfo->ParseJSON(j);
  });
}

}  // namespace mallowfen::protocol
