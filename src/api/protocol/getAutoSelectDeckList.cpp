/*
 * Asks for deck proposals by deck id and card serial number, and keeps the intimacy level and two
 * lists from the reply in this object.
 */
#include "api/protocol/getAutoSelectDeckList.h"

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

getAutoSelectDeckList::getAutoSelectDeckList() : Protocol("getAutoSelectDeckList") {}

bool getAutoSelectDeckList::Create(int setCardDeckId, int64_t setCardSerialNo) {
  return CreateWith([&](JSONObject& r) {
    r.AddField("setCardDeckId", setCardDeckId);
    r.AddField("setCardSerialNo", setCardSerialNo);
  });
}

bool getAutoSelectDeckList::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    intimacyLevel = Int(j, "intimacyLevel");
    // The reply key starts with user, the member with auto. The word class is needed because the
    // member hides the type of the same name.
    autoIdolCardDeckList = read::IfPresent<class autoIdolCardDeckList>(j, "userIdolCardDeckList");
    autoIdolCardList = read::IfPresent<userIdolCardList>(j, "userIdolCardList");
  });
}

}  // namespace mallowfen::protocol
