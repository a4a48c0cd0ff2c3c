#pragma once

#include <string>

#include "api/Protocol.h"

namespace mallowfen::protocol {

// Chooses the card deck of grand-prix matches.
class changeGpIdolCardDeckId : public Protocol {
 public:
  changeGpIdolCardDeckId();

  bool Create(int setCardDeckId);
};

}  // namespace mallowfen::protocol
