/*
 * Builds the sendFriendHeart request, whose two fields carry the target user's id and the caller's
 * type number unchanged.
 */
#include "api/protocol/sendFriendHeart.h"

namespace mallowfen::protocol {

sendFriendHeart::sendFriendHeart() : Protocol("sendFriendHeart") {}

bool sendFriendHeart::Create(const std::string& targetUserId, int type) {
  return CreateWith([&](JSONObject& r) {
    r.AddField("targetUserId", targetUserId);
    r.AddField("type", type);
  });
}

}  // namespace mallowfen::protocol
