/*
 * Adds the target user's id behind the common keys; an exception while adding it gives false.
 */
#include "api/protocol/cancelApplyFriend.h"

namespace mallowfen::protocol {

cancelApplyFriend::cancelApplyFriend() : Protocol("cancelApplyFriend") {}

bool cancelApplyFriend::Create(const std::string& targetUserId) {
  return CreateWith([&](JSONObject& r) { r.AddField("targetUserId", targetUserId); });
}

}  // namespace mallowfen::protocol
