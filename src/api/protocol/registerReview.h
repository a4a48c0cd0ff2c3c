#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// The player's answer to the store-review prompt.
class registerReview : public Protocol {
 public:
  registerReview();

  using Protocol::Create;
  bool Create(bool isReviewed);
};

}  // namespace mallowfen::protocol
