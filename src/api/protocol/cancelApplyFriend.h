#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Withdraws a friend request.
class cancelApplyFriend : public Protocol {
 public:
  cancelApplyFriend();

  using Protocol::Create;
  bool Create(const std::string& targetUserId);
};

}  // namespace mallowfen::protocol
