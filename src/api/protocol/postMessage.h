#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Answers a member with a message of fixed words.
class postMessage : public Protocol {
 public:
  postMessage();

  using Protocol::Create;
  bool Create(const std::string& wordIds);
};

}  // namespace mallowfen::protocol
