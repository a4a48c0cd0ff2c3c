#pragma once

#include <string>

#include "api/Protocol.h"

namespace mallowfen::protocol {

// Ends a friendship.
class breakFriend : public Protocol {
 public:
  breakFriend();

  bool Create(const std::string& targetUserId);
};

}  // namespace mallowfen::protocol
