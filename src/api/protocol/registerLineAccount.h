#pragma once

#include <string>

#include "api/Protocol.h"

namespace mallowfen::protocol {

// Links a LINE account.
class registerLineAccount : public Protocol {
 public:
  registerLineAccount();

  bool Create(const std::string& accessToken);
};

}  // namespace mallowfen::protocol
