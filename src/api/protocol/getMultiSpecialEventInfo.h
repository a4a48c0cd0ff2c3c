#pragma once

#include <memory>
#include <string>

#include "api/protocol/Protocol.h"
#include "data/model/EventRecords.h"

namespace mallowfen::protocol {

// The state of the special generation event.
class getMultiSpecialEventInfo : public Protocol {
 public:
  getMultiSpecialEventInfo();

  std::shared_ptr<class idol13thGen> idol13thGen;

  using Protocol::Create;
  bool Create(int eventType);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
