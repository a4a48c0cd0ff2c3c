/*
 * Adds the friend's user id behind the common keys; the reply is read by the inherited Parse
 * alone.
 */
#include "api/protocol/checkSendFriendHeart.h"

namespace mallowfen::protocol {

checkSendFriendHeart::checkSendFriendHeart() : Protocol("checkSendFriendHeart") {}

bool checkSendFriendHeart::Create(const std::string& targetUserId) {
  return CreateWith([&](JSONObject& r) { r.AddField("targetUserId", targetUserId); });
}

}  // namespace mallowfen::protocol
