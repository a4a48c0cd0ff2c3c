/*
 * Sends three id strings, so that sequence numbers, missions and event missions can be claimed in
 * one request; the strings are passed on as given, with no check for empty ones.
 */
#include "api/protocol/receiveMissionReward.h"

namespace mallowfen::protocol {

receiveMissionReward::receiveMissionReward() : Protocol("receiveMissionReward") {}

bool receiveMissionReward::Create(const std::string& missionSeqs, const std::string& missionIds,
                                  const std::string& eventMissionIds) {
  return CreateWith([&](JSONObject& r) {
    r.AddField("missionSeqs", missionSeqs);
    r.AddField("missionIds", missionIds);
    r.AddField("eventMissionIds", eventMissionIds);
  });
}

}  // namespace mallowfen::protocol
