/*
 * Requests rankings by type, member and team, and sorts the reply into current and past lists.
 * Create stores its arguments as well as sending them, because Parse later looks at rankingType to
 * decide whether to read the list of requestable types. ReadRanking handles the four point
 * rankings, which need more than one field; the other lists are read directly by key.
 */
#include "api/protocol/getGameRanking.h"

#include "api/protocol/ProtocolRead.h"
#include "data/model/top100.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

getGameRanking::getGameRanking() : Protocol("getGameRanking") {}

std::shared_ptr<getGameRanking::gameRanking> getGameRanking::ReadRanking(const JSONObjectPtr& j,
                                                                         const char* key,
                                                                         bool special) {
  // A key without a value gives null, and the caller's assignment then drops the ranking left from
  // an earlier reply.
  if (!read::HasValue(j, key)) return nullptr;
  JSONObjectPtr v = j->GetField(key);
  auto ranking = std::make_shared<gameRanking>();
  // A special ranking has the fixed point type 1 and its own field is not read: a pointType of 2
  // in the reply gives 2 for a normal ranking but 1 for a special one.
  ranking->pointType = special ? 1 : Int(v, "pointType");
  ranking->top100List = read::IfValue<class top100List>(v, "top100List");
  ranking->containsOwnList = read::IfValue<class containsOwnList>(v, "containsOwnList");
  return ranking;
}

bool getGameRanking::Create(int rankingType, int memberId, int teamType) {
  // The parameters hide the members of the same names, so this-> is needed to store them.
  this->rankingType = rankingType;
  this->memberId = memberId;
  this->teamType = teamType;
  return CreateWith([&](JSONObject& r) {
    r.AddField("rankingType", rankingType);
    r.AddField("memberId", memberId);
    r.AddField("teamType", teamType);
  });
}

bool getGameRanking::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    // Depends on the type saved by the last Create. For other types, or when the key is absent,
    // the list from an earlier reply stays, while the rankings below are assigned on each parse.
    if (rankingType == codes::getGameRanking::ShowFirst && j->HasField("canRequestRankingTypeList"))
      canRequestRankingTypeList =
          read::IfPresent<class canRequestRankingTypeList>(j, "canRequestRankingTypeList");
    currentNormalRanking = ReadRanking(j, "currentNormalRanking", false);
    pastNormalRanking = ReadRanking(j, "pastNormalRanking", false);
    currentIdolRankingList = read::IfValue<IdolRnkingList>(j, "currentIdolRankingList");
    pastIdolRankingList = read::IfValue<IdolRnkingList>(j, "pastIdolRankingList");
    currentSpecialRanking = ReadRanking(j, "currentSpecialRanking", true);
    pastSpecialRanking = ReadRanking(j, "pastSpecialRanking", true);
    currentOnlyIdolRankingList =
        read::IfValue<OnlyIdolRankingList>(j, "currentOnlyIdolRankingList");
    pastOnlyIdolRankingList = read::IfValue<OnlyIdolRankingList>(j, "pastOnlyIdolRankingList");
    currentTeamRankingList = read::IfValue<TeamRankingList>(j, "currentTeamRankingList");
    pastTeamRankingList = read::IfValue<TeamRankingList>(j, "pastTeamRankingList");
    // The team idol and tgc lists share the type of the only-idol lists, so a mistyped key would
    // compile and fill the wrong list.
    currentTeamIdolRankingList =
        read::IfValue<OnlyIdolRankingList>(j, "currentTeamIdolRankingList");
    pastTeamIdolRankingList = read::IfValue<OnlyIdolRankingList>(j, "pastTeamIdolRankingList");
    currentTgcIdolRankingList = read::IfValue<OnlyIdolRankingList>(j, "currentTgcIdolRankingList");
    pastTgcIdolRankingList = read::IfValue<OnlyIdolRankingList>(j, "pastTgcIdolRankingList");
  });
}

}  // namespace mallowfen::protocol
