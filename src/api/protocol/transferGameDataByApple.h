#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Takes over an account linked to a Sign in with Apple identity.
class transferGameDataByApple : public Protocol {
 public:
  transferGameDataByApple();

  using Protocol::Create;
  bool Create(const std::string& deviceName, const std::string& appleResponse);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
