/*
 * Sends the two ids of an invitation and reads back either the inviting player or a message to
 * show in place of one.
 */
#include "api/protocol/getSnsFriendInviteInfo.h"

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

getSnsFriendInviteInfo::getSnsFriendInviteInfo() : Protocol("getSnsFriendInviteInfo") {}

bool getSnsFriendInviteInfo::Create(const std::string& inviteUserId,
                                    const std::string& inviteTransactionId) {
  return CreateWith([&](JSONObject& r) {
    r.AddField("inviteUserId", inviteUserId);
    r.AddField("inviteTransactionId", inviteTransactionId);
  });
}

bool getSnsFriendInviteInfo::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    // Read before the message, which depends on it: with an inviter the text is blanked, and
    // without one a reply text such as "expired" is kept. If the reply has no "inviteFriendMsg",
    // the member stays as it was.
    inviteFriend = read::IfValue<InviteFriend>(j, "inviteFriend");
    if (j->HasField("inviteFriendMsg"))
      inviteFriendMsg = inviteFriend ? "" : Str(j, "inviteFriendMsg");
  });
}

}  // namespace mallowfen::protocol
