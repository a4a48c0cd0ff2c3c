#pragma once

#include <string>

#include "api/Protocol.h"

namespace mallowfen::protocol {

// Unlinks the Sign in with Apple identity.
class cancelAppleAccount : public Protocol {
 public:
  cancelAppleAccount();
};

}  // namespace mallowfen::protocol
