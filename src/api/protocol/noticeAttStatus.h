#pragma once

#include <string>

#include "api/Protocol.h"

namespace mallowfen::protocol {

// The platform's tracking-permission status.
class noticeAttStatus : public Protocol {
 public:
  noticeAttStatus();

  bool Create(int status);
};

}  // namespace mallowfen::protocol
