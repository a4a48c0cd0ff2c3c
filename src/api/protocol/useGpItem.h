/*
 * Declares the request together with the record its reply fills.
 */
#pragma once

#include <memory>
#include <string>

#include "api/protocol/Protocol.h"
#include "data/model/EventRecords.h"

namespace mallowfen::protocol {

// Uses the grand-prix item.
class useGpItem : public Protocol {
 public:
  useGpItem();

  // Parse leaves this untouched when the reply has no such field.
  std::shared_ptr<class gpInfo> gpInfo;

  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
