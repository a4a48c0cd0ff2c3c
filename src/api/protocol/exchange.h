/*
 * Declares a request that takes one goods id and adds no reply fields.
 */
#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Exchanges goods.
class exchange : public Protocol {
 public:
  exchange();

  using Protocol::Create;
  bool Create(int goodsId);
};

}  // namespace mallowfen::protocol
