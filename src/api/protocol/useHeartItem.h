#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Uses a heart-recovery item.
class useHeartItem : public Protocol {
 public:
  useHeartItem();
};

}  // namespace mallowfen::protocol
