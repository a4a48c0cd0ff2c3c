/*
 * Declares a message whose Create overload takes the new name; the using-declaration keeps the
 * base Create visible.
 */
#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Renames the player.
class changeName : public Protocol {
 public:
  changeName();

  using Protocol::Create;
  bool Create(const std::string& playerName);
};

}  // namespace mallowfen::protocol
