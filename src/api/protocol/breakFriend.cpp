/*
 * Adds the target user's id behind the common keys; a failed base Create adds nothing.
 */
#include "api/protocol/breakFriend.h"

namespace mallowfen::protocol {

breakFriend::breakFriend() : Protocol("breakFriend") {}

bool breakFriend::Create(const std::string& targetUserId) {
  return CreateWith([&](JSONObject& r) { r.AddField("targetUserId", targetUserId); });
}

}  // namespace mallowfen::protocol
