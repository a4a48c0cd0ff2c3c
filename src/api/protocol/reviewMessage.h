#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Likes a member's message.
class reviewMessage : public Protocol {
 public:
  reviewMessage();

  using Protocol::Create;
  bool Create(int messageId);
};

}  // namespace mallowfen::protocol
