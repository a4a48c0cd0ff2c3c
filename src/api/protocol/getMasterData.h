#pragma once

#include <string>
#include <vector>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Downloads one group of master tables.
class getMasterData : public Protocol {
 public:
  getMasterData();

  using Protocol::Create;
  bool Create(int groupId, const std::vector<std::string>* tableNames);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
