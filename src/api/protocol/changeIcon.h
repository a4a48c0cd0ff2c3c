#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Changes the player's icon.
class changeIcon : public Protocol {
 public:
  changeIcon();

  using Protocol::Create;
  bool Create(int iconId);
};

}  // namespace mallowfen::protocol
