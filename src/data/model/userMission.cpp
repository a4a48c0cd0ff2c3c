/*
 * Reads missions and presents from JSON and looks them up in their lists. Each mission kind has
 * its own parser because the fields differ, while both present boxes share
 * PresentRecord::ParseJSON. Status and progress are stored as sent; nothing here derives one from
 * the other. On null input a parser returns false and leaves the record unchanged.
 */
#include "data/model/userMission.h"
#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<userMissionNorma>;
template class mallowfen::JSonBasedList<userMissionWeekly>;
template class mallowfen::JSonBasedList<userMissionEvent>;
template class mallowfen::JSonBasedList<userPresentBox>;
template class mallowfen::JSonBasedList<userFriendPresentBox>;

using namespace recordjson;

bool userMissionNorma::ParseJSON(const Json& json) {
  if (!json) return false;
  missionId = Int(json, "missionId");
  progressValue = Int(json, "progressValue");
  targetValue = Int(json, "targetValue");
  status = Int(json, "status");
  return true;
}

std::shared_ptr<userMissionNorma> userMissionNormalList::FindById(int id) const {
  return FindFirst(*this, [&](const userMissionNorma& r) { return r.missionId == id; });
}

bool userMissionWeekly::ParseJSON(const Json& json) {
  if (!json) return false;
  missionSeq = Long(json, "missionSeq");
  missionId = Int(json, "missionId");
  targetDate = Int(json, "targetDate");
  progressValue = Int(json, "progressValue");
  targetValue = Int(json, "targetValue");
  status = Int(json, "status");
  receiveLimitMsg = Str(json, "receiveLimitMsg");
  return true;
}

// If two weekly records share a missionId, the first in the list wins.
std::shared_ptr<userMissionWeekly> userMissionWeeklyList::FindById(int id) const {
  return FindFirst(*this, [&](const userMissionWeekly& r) { return r.missionId == id; });
}

bool userMissionEvent::ParseJSON(const Json& json) {
  if (!json) return false;
  missionId = Int(json, "missionId");
  progressValue = Int(json, "progressValue");
  targetValue = Int(json, "targetValue");
  status = Int(json, "status");
  // StrOrNull keeps a missing message apart from an empty one; the weekly parser uses Str, and its
  // plain string field cannot show that difference.
  receiveLimitMsg = StrOrNull(json, "receiveLimitMsg");
  return true;
}

std::shared_ptr<userMissionEvent> userMissionEventList::FindById(int id) const {
  return FindFirst(*this, [&](const userMissionEvent& r) { return r.missionId == id; });
}

bool PresentRecord::ParseJSON(const Json& json) {
  if (!json) return false;
  presentSeq = Long(json, "presentSeq");
  rewardType = Int(json, "rewardType");
  rewardId = Int(json, "rewardId");
  rewardCnt = Int(json, "rewardCnt");
  title = Str(json, "title");
  body = Str(json, "body");
  return true;
}

// The argument is a presentSeq, not a rewardId, which several presents may share.
std::shared_ptr<userPresentBox> userPresentBoxList::FindById(int64_t seq) const {
  return FindFirst(*this, [&](const userPresentBox& r) { return r.presentSeq == seq; });
}

// Searches this box only, so the caller must know which box a sequence number came from.
std::shared_ptr<userFriendPresentBox> userFriendPresentBoxList::FindById(int64_t seq) const {
  return FindFirst(*this, [&](const userFriendPresentBox& r) { return r.presentSeq == seq; });
}
