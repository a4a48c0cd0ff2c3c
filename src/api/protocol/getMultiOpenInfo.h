#pragma once

#include "api/protocol/MultiOpenReply.h"
#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Whether online play is open, and whether the player is still seated in a running online match.
class getMultiOpenInfo : public Protocol, public MultiOpenReply {
 public:
  getMultiOpenInfo();

  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
