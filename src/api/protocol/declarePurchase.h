#pragma once

#include <cstdint>
#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Declares a store purchase before it starts.
class declarePurchase : public Protocol {
 public:
  declarePurchase();

  int64_t purchaseTransactionId = 0;

  using Protocol::Create;
  bool Create(int shopType, int goodsId, int countryType);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
