/*
 * Receives one present or many, and reads the result text, the remaining presents and any card
 * level-ups from the reply. The level-up list is also handed to GameData, which makes it reachable
 * after this object is gone.
 */
#include "api/protocol/receivePresentBox.h"

#include "api/protocol/ProtocolRead.h"
#include "data/GameData.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

receivePresentBox::receivePresentBox() : Protocol("receivePresentBox") {}

bool receivePresentBox::Create(int presentBoxType, bool isBulk, int64_t presentSeq) {
  return CreateWith([&](JSONObject& r) {
    r.AddField("presentBoxType", presentBoxType);
    r.AddField("isBulk", isBulk ? 1 : 0);  // an int, not a JSON bool
    r.AddField("presentSeq", presentSeq);
  });
}

bool receivePresentBox::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    resultMsg = Str(j, "resultMsg");
    isDispSyogoDialog = Bool(j, "isDispSyogoDialog");
    if (j->HasField("cardLevelUpInfoList")) {
      cardLevelUpInfoList = read::IfPresent<class cardLevelUpInfoList>(j, "cardLevelUpInfoList");
      // Both pointers share one list object, so a change through either is seen by both. When the
      // reply lacks the field, GameData keeps its earlier list.
      GameData::Instance()._cardLevelUpInfoList = cardLevelUpInfoList;
    }
    // Without the field the count keeps its value, 0 on a new object.
    if (j->HasField("coinChangeHeartCnt")) coinChangeHeartCnt = Int(j, "coinChangeHeartCnt");
    userPresentBoxList = read::IfPresent<class userPresentBoxList>(j, "userPresentBoxList");
    userFriendPresentBoxList =
        read::IfPresent<class userFriendPresentBoxList>(j, "userFriendPresentBoxList");
  });
}

}  // namespace mallowfen::protocol
