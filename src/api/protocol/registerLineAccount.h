#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Links a LINE account.
class registerLineAccount : public Protocol {
 public:
  registerLineAccount();

  using Protocol::Create;
  bool Create(const std::string& accessToken);
};

}  // namespace mallowfen::protocol
