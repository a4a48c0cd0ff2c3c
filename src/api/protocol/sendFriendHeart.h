#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Sends a heart gift to a friend.
class sendFriendHeart : public Protocol {
 public:
  sendFriendHeart();

  using Protocol::Create;
  bool Create(const std::string& targetUserId, int type);
};

}  // namespace mallowfen::protocol
