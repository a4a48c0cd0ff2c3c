#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Sends a friend request.
class applyFriend : public Protocol {
 public:
  applyFriend();

  using Protocol::Create;
  bool Create(const std::string& targetUserId);
};

}  // namespace mallowfen::protocol
