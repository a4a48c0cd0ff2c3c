#pragma once

#include "api/protocol/MultiOpenReply.h"
#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Spends a watch for the bonus time of online play; answers as getMultiOpenInfo.
class useGbtItem : public Protocol, public MultiOpenReply {
 public:
  useGbtItem();

  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
