/*
 * Adds a single reply record to the base protocol and uses the inherited Create for the request.
 */
#pragma once

#include <memory>
#include <string>

#include "api/protocol/Protocol.h"
#include "data/model/EventRecords.h"

namespace mallowfen::protocol {

// Takes the High & Low winnings.
class payBackHighLow : public Protocol {
 public:
  payBackHighLow();

  std::shared_ptr<class highLowInfo> highLowInfo;

  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
