#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Creates the user with the name the player entered.
class createUser : public Protocol {
 public:
  createUser();

  using Protocol::Create;
  bool Create(const std::string& playerName, int langType);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
