#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Links a mail address with a secret question.
class registerAccount : public Protocol {
 public:
  registerAccount();

  using Protocol::Create;
  bool Create(const std::string& mailAddress, int questionId, const std::string& answer);
};

}  // namespace mallowfen::protocol
