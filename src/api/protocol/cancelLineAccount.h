#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Unlinks the LINE account.
class cancelLineAccount : public Protocol {
 public:
  cancelLineAccount();
};

}  // namespace mallowfen::protocol
