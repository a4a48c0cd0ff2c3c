#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// The keep-alive of the login.
class timeProc : public Protocol {
 public:
  timeProc();
};

}  // namespace mallowfen::protocol
