#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Whether a rename is allowed now.
class checkChangeName : public Protocol {
 public:
  checkChangeName();
};

}  // namespace mallowfen::protocol
