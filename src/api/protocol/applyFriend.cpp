/*
 * Adds the target user's id behind the common keys; false when either step fails.
 */
#include "api/protocol/applyFriend.h"

namespace mallowfen::protocol {

applyFriend::applyFriend() : Protocol("applyFriend") {}

bool applyFriend::Create(const std::string& targetUserId) {
  return CreateWith([&](JSONObject& r) { r.AddField("targetUserId", targetUserId); });
}

}  // namespace mallowfen::protocol
