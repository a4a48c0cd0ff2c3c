#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Chooses the favourite member.
class selectOshiMember : public Protocol {
 public:
  selectOshiMember();

  using Protocol::Create;
  bool Create(int memberId);
};

}  // namespace mallowfen::protocol
