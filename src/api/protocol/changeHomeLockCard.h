#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Fixes or releases the card shown on the home screen.
class changeHomeLockCard : public Protocol {
 public:
  changeHomeLockCard();

  using Protocol::Create;
  bool Create(int64_t cardSerialNo);
};

}  // namespace mallowfen::protocol
