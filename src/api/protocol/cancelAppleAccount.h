#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Unlinks the Sign in with Apple identity.
class cancelAppleAccount : public Protocol {
 public:
  cancelAppleAccount();
};

}  // namespace mallowfen::protocol
