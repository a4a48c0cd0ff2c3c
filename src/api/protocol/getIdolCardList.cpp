/*
 * Asks for the cards of one member and stores the intimacy record and the card list from the reply
 * in this object.
 */
#include "api/protocol/getIdolCardList.h"

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

getIdolCardList::getIdolCardList() : Protocol("getIdolCardList") {}

bool getIdolCardList::Create(int memberId) {
  return CreateWith([&](JSONObject& r) { r.AddField("memberId", memberId); });
}

bool getIdolCardList::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    intimacy = read::IfPresent<Intimacy>(j, "intimacy");
    // The member hides the type here, so class is needed to name the type.
    userIdolCardList = read::IfPresent<class userIdolCardList>(j, "userIdolCardList");
  });
}

}  // namespace mallowfen::protocol
