/*
 * Reads two match histories, single and multi, from one reply; the request adds no parameters of
 * its own.
 */
#include "api/protocol/getGameRecordHistory.h"

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

getGameRecordHistory::getGameRecordHistory() : Protocol("getGameRecordHistory") {}

bool getGameRecordHistory::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    // Both histories have the same record list type, so only the key and the member tell single
    // matches from multi ones.
    userSingleGameRecordHistoryList =
        read::IfPresent<userGameRecordHistoryList>(j, "userSingleGameRecordHistoryList");
    userMultiGameRecordHistoryList =
        read::IfPresent<userGameRecordHistoryList>(j, "userMultiGameRecordHistoryList");
  });
}

}  // namespace mallowfen::protocol
