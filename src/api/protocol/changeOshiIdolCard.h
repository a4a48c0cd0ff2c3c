#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Changes the favourite idol card.
class changeOshiIdolCard : public Protocol {
 public:
  changeOshiIdolCard();

  using Protocol::Create;
  bool Create(int64_t cardSerialNo);
};

}  // namespace mallowfen::protocol
