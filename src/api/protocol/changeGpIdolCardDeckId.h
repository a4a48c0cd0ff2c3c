#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Chooses the card deck of grand-prix matches.
class changeGpIdolCardDeckId : public Protocol {
 public:
  changeGpIdolCardDeckId();

  using Protocol::Create;
  bool Create(int setCardDeckId);
};

}  // namespace mallowfen::protocol
