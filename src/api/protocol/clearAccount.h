#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Deletes the account at the server.
class clearAccount : public Protocol {
 public:
  clearAccount();
};

}  // namespace mallowfen::protocol
