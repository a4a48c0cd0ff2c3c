/*
 * Declares the mission query, the kinds it can ask for and the list its Parse fills.
 */
#pragma once

#include <memory>
#include <string>

#include "api/protocol/Protocol.h"
#include "data/ProtocolCodes.h"
#include "data/master/MstMission.h"

namespace mallowfen::protocol {

// The missions.
class getMissionInfo : public Protocol {
 public:
  using MissionGetType = codes::getMissionInfo::MissionGetType;
  // Aliases of the shared codes, so callers can name a kind through this class.
  static constexpr MissionGetType type_all = codes::getMissionInfo::type_all;
  static constexpr MissionGetType type_weekly = codes::getMissionInfo::type_weekly;

  getMissionInfo();

  // Null until Parse has stored a list.
  std::shared_ptr<MstMissionList> mstMissionEventList;

  using Protocol::Create;
  bool Create(MissionGetType type);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
