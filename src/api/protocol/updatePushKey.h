#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// The push-notification registration key.
class updatePushKey : public Protocol {
 public:
  updatePushKey();

  using Protocol::Create;
  bool Create(const std::string& pushKey);
};

}  // namespace mallowfen::protocol
