/*
 * Sends the chosen kind of friend list as the integer value of its enum.
 */
#include "api/protocol/getFriendInfo.h"

namespace mallowfen::protocol {

getFriendInfo::getFriendInfo() : Protocol("getFriendInfo") {}

bool getFriendInfo::Create(getFriendTypes type) {
  return CreateWith([&](JSONObject& r) { r.AddField("type", static_cast<int>(type)); });
}

}  // namespace mallowfen::protocol
