/*
 * Declares the mission record and its list; a mission holds plain numbers and strings rather than
 * nested records.
 */
#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// A mission (also the event missions of a mission reply).
class MstMission : public mallowfen::IJsonBasedObject {
 public:
  // Stays 0 when the parsed record has no such key, so FindById(0) can return a record without an
  // id.
  int missionId = 0;
  std::string missionName;
  int missionType = 0;
  int clearType = 0;
  int clearParam1 = 0;
  int clearParam2 = 0;
  int clearParam3 = 0;
  int rewardType = 0;
  int rewardId = 0;
  int rewardCnt = 0;
  std::string description;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

extern template class mallowfen::JSonBasedList<MstMission>;
class MstMissionList : public mallowfen::JSonBasedList<MstMission> {
 public:
  MstMissionList() : JSonBasedList("mstMissionList") {}
  std::shared_ptr<MstMission> FindById(int id) const;
};
