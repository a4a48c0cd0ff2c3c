/*
 * Asks for the present box with a presentSeq and reads two separate lists, the player's own
 * presents and those from friends, from the reply.
 */
#include "api/protocol/getPresentBoxInfo.h"

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

getPresentBoxInfo::getPresentBoxInfo() : Protocol("getPresentBoxInfo") {}

bool getPresentBoxInfo::Create(int64_t presentSeq) {
  return CreateWith([&](JSONObject& r) { r.AddField("presentSeq", presentSeq); });
}

bool getPresentBoxInfo::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    // Both lists are assigned on each Parse, so a list from an earlier reply is not kept here.
    userPresentBoxList = read::IfPresent<class userPresentBoxList>(j, "userPresentBoxList");
    userFriendPresentBoxList =
        read::IfPresent<class userFriendPresentBoxList>(j, "userFriendPresentBoxList");
  });
}

}  // namespace mallowfen::protocol
