#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// The platform's tracking-permission status.
class noticeAttStatus : public Protocol {
 public:
  noticeAttStatus();

  using Protocol::Create;
  bool Create(int status);
};

}  // namespace mallowfen::protocol
