#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// The invitation text with its link.
class createSnsInviteUrl : public Protocol {
 public:
  createSnsInviteUrl();

  std::string urlMessage;

  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
