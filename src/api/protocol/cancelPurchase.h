#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Withdraws a declared purchase.
class cancelPurchase : public Protocol {
 public:
  cancelPurchase();

  using Protocol::Create;
  bool Create(int64_t purchaseTransactionId);
};

}  // namespace mallowfen::protocol
