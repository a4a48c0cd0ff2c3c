#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Accepts or refuses a friend request.
class replyFriend : public Protocol {
 public:
  replyFriend();

  using Protocol::Create;
  bool Create(const std::string& targetUserId, bool isAccept);
};

}  // namespace mallowfen::protocol
