/*
 * Claims rewards through three separate strings; all have the same type, so a swapped order
 * compiles.
 */
#pragma once

#include <string>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// Receives mission rewards.
class receiveMissionReward : public Protocol {
 public:
  receiveMissionReward();

  using Protocol::Create;
  bool Create(const std::string& missionSeqs, const std::string& missionIds,
              const std::string& eventMissionIds);
};

}  // namespace mallowfen::protocol
