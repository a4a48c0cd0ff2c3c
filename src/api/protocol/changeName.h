#pragma once

#include <string>

#include "api/Protocol.h"

namespace mallowfen::protocol {

// Renames the player.
class changeName : public Protocol {
 public:
  changeName();

  bool Create(const std::string& playerName);
};

}  // namespace mallowfen::protocol
