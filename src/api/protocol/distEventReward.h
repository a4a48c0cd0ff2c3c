#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Collects the event rewards waiting for the player.
class distEventReward : public Protocol {
 public:
  distEventReward();
};

}  // namespace mallowfen::protocol
