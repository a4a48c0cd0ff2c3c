/*
 * Answers a friend request by naming the other player and sending one bool, so accepting and
 * refusing share this request.
 */
#include "api/protocol/replyFriend.h"

namespace mallowfen::protocol {

replyFriend::replyFriend() : Protocol("replyFriend") {}

bool replyFriend::Create(const std::string& targetUserId, bool isAccept) {
  return CreateWith([&](JSONObject& r) {
    r.AddField("targetUserId", targetUserId);
    r.AddField("isAccept", isAccept);
  });
}

}  // namespace mallowfen::protocol
