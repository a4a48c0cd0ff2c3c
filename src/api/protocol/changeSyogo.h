#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Changes the player's title.
class changeSyogo : public Protocol {
 public:
  changeSyogo();

  using Protocol::Create;
  bool Create(int syogoId);
};

}  // namespace mallowfen::protocol
