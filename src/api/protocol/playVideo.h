#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// The reward for a watched video.
class playVideo : public Protocol {
 public:
  playVideo();

  using Protocol::Create;
  bool Create(int type);
};

}  // namespace mallowfen::protocol
