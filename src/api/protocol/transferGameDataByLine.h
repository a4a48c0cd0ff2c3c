#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Takes over an account linked to a LINE Login.
class transferGameDataByLine : public Protocol {
 public:
  transferGameDataByLine();

  using Protocol::Create;
  bool Create(const std::string& accessToken);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
