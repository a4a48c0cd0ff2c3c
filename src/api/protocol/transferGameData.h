#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Takes over an account by its mail address and transfer password.
class transferGameData : public Protocol {
 public:
  transferGameData();

  using Protocol::Create;
  bool Create(const std::string& deviceName, const std::string& mailAddress,
              const std::string& password);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
