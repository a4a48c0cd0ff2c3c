#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Links a Sign in with Apple identity.
class registerAppleAccount : public Protocol {
 public:
  registerAppleAccount();

  bool isConfirm = false;

  using Protocol::Create;
  bool Create(const std::string& appleResponse, bool isForceRegist);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
