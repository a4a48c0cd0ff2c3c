/*
 * Declares a message with one own request key; replies go through the inherited Parse unchanged.
 */
#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Ends a friendship.
class breakFriend : public Protocol {
 public:
  breakFriend();

  using Protocol::Create;
  bool Create(const std::string& targetUserId);
};

}  // namespace mallowfen::protocol
