/*
 * Declares the event query with one pointer for each of five event kinds.
 */
#pragma once

#include <memory>
#include <string>

#include "api/protocol/Protocol.h"
#include "data/model/EventRecords.h"

namespace mallowfen::protocol {

// The state of a timed event.
class getMultiBasicEventInfo : public Protocol {
 public:
  getMultiBasicEventInfo();

  // All five start out null; test the one for the event in question before using it.
  std::shared_ptr<class lotteryInfo> lotteryInfo;
  std::shared_ptr<class minChalleInfo> minChalleInfo;
  std::shared_ptr<class gpInfo> gpInfo;
  std::shared_ptr<class lockBoxInfo> lockBoxInfo;
  std::shared_ptr<class highLowInfo> highLowInfo;

  using Protocol::Create;
  bool Create(int eventType);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
