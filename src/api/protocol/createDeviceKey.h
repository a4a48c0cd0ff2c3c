#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Asks the server for a device key for this device; the reply also carries master data.
class createDeviceKey : public Protocol {
 public:
  createDeviceKey();

  std::string deviceKey;

  using Protocol::Create;
  bool Create(const std::string& clientDeviceKey);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
