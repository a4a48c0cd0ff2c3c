/*
 * Sends the bet and the high-or-low choice, then reads the outcome, the drawn card and the game
 * state.
 */
#include "api/protocol/selectHighLow.h"

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

selectHighLow::selectHighLow() : Protocol("selectHighLow") {}

bool selectHighLow::Create(int betCnt, int selectType) {
  return CreateWith([&](JSONObject& r) {
    r.AddField("betCnt", betCnt);
    r.AddField("selectType", selectType);
  });
}

bool selectHighLow::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    // A missing field keeps the member's value, so on a reused object the outcome of an earlier
    // round would remain.
    if (j->HasField("isSuccess")) isSuccess = Bool(j, "isSuccess");
    if (j->HasField("resultCardId")) resultCardId = Int(j, "resultCardId");
    highLowInfo = read::IfPresent<class highLowInfo>(j, "highLowInfo");
  });
}

}  // namespace mallowfen::protocol
