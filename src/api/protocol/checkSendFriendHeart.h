#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Whether a heart gift to a friend is possible now.
class checkSendFriendHeart : public Protocol {
 public:
  checkSendFriendHeart();

  using Protocol::Create;
  bool Create(const std::string& targetUserId);
};

}  // namespace mallowfen::protocol
