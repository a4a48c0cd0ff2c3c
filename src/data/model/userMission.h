/*
 * Describes missions of three kinds and presents from two sources. Each mission kind pairs a
 * record with a list that finds it by missionId, and userInfo holds those three lists. Presents
 * share one base record, and their two lists find by presentSeq; userInfo has no field for them.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/JSonBasedList.h"
#include "foundation/RecordJson.h"

// Missions. status: 0 in progress, 1 achieved (reward ready), 2 received.

class userMissionNorma : public mallowfen::IJsonBasedObject {
 public:
  int missionId = 0;
  int progressValue = 0;
  int targetValue = 0;
  // Taken from the reply, not computed: progressValue 10 of targetValue 10 does not by itself turn
  // 0 into 1 on this side.
  int status = 0;
  bool ParseJSON(const recordjson::Json& json) override;
};

extern template class mallowfen::JSonBasedList<userMissionNorma>;
// The record is userMissionNorma, while the list and its key are spelled userMissionNormalList.
class userMissionNormalList : public mallowfen::JSonBasedList<userMissionNorma> {
 public:
  userMissionNormalList() : JSonBasedList("userMissionNormalList") {}
  std::shared_ptr<userMissionNorma> FindById(int id) const;
};

class userMissionWeekly : public mallowfen::IJsonBasedObject {
 public:
  int64_t missionSeq = 0;
  int missionId = 0;
  int targetDate = 0;
  int progressValue = 0;
  int targetValue = 0;
  int status = 0;
  // Plain text here but optional in userMissionEvent, so code that handles both must test the
  // event one before reading it.
  std::string receiveLimitMsg;
  bool ParseJSON(const recordjson::Json& json) override;
};

extern template class mallowfen::JSonBasedList<userMissionWeekly>;
class userMissionWeeklyList : public mallowfen::JSonBasedList<userMissionWeekly> {
 public:
  userMissionWeeklyList() : JSonBasedList("userMissionWeeklyList") {}
  // By missionId, not missionSeq.
  std::shared_ptr<userMissionWeekly> FindById(int id) const;
};

class userMissionEvent : public mallowfen::IJsonBasedObject {
 public:
  int missionId = 0;
  int progressValue = 0;
  int targetValue = 0;
  int status = 0;
  std::optional<std::string> receiveLimitMsg;  // no text when the reply has none
  bool ParseJSON(const recordjson::Json& json) override;
};

extern template class mallowfen::JSonBasedList<userMissionEvent>;
class userMissionEventList : public mallowfen::JSonBasedList<userMissionEvent> {
 public:
  userMissionEventList() : JSonBasedList("userMissionEventList") {}
  std::shared_ptr<userMissionEvent> FindById(int id) const;
};

// A present waiting in a present box.
class PresentRecord : public mallowfen::IJsonBasedObject {
 public:
  // The search key of both present lists. It is 64 bits wide from parser to FindById, so do not
  // narrow it to int in between.
  int64_t presentSeq = 0;
  int rewardType = 0;
  int rewardId = 0;
  int rewardCnt = 0;
  std::string title;
  std::string body;
  bool ParseJSON(const recordjson::Json& json) override;
};

// Distinct types keep a record of one box from being added to the other box's list.
class userPresentBox : public PresentRecord {};        // from the game
class userFriendPresentBox : public PresentRecord {};  // from friends

extern template class mallowfen::JSonBasedList<userPresentBox>;
class userPresentBoxList : public mallowfen::JSonBasedList<userPresentBox> {
 public:
  userPresentBoxList() : JSonBasedList("userPresentBoxList") {}
  std::shared_ptr<userPresentBox> FindById(int64_t presentSeq) const;
};

extern template class mallowfen::JSonBasedList<userFriendPresentBox>;
class userFriendPresentBoxList : public mallowfen::JSonBasedList<userFriendPresentBox> {
 public:
  userFriendPresentBoxList() : JSonBasedList("userFriendPresentBoxList") {}
  std::shared_ptr<userFriendPresentBox> FindById(int64_t presentSeq) const;
};
