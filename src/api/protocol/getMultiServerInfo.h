#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// The match server's address, port and key.
class getMultiServerInfo : public Protocol {
 public:
  getMultiServerInfo();

  std::string multiServerIp;
  int multiServerPort = 0;
  int authKey = 0;
  bool isPlaying = false;

  using Protocol::Create;
  bool Create(int matchingType);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
