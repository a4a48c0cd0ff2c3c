/*
 * Declares the ranking query, its saved arguments and the many lists a reply can carry. One reply
 * need not fill them all, so readers test the pointers for null. Most results come in pairs, one
 * current and one past, read by the same rule.
 */
#pragma once

#include <memory>
#include <string>

#include "api/protocol/Protocol.h"
#include "data/ProtocolCodes.h"
#include "data/model/top100.h"

namespace mallowfen::protocol {

// The rankings.
class getGameRanking : public Protocol {
 public:
  using RANKING_TYPE = codes::getGameRanking::RANKING_TYPE;

  // One ranking: the first hundred places and the places around the player.
  class gameRanking {
   public:
    // Null when the ranking has no such value. The word class is needed since member and type
    // share a name.
    std::shared_ptr<class top100List> top100List;
    std::shared_ptr<class containsOwnList> containsOwnList;
    // Taken from the reply for normal rankings and set to 1 for special ones.
    int pointType = 0;
  };

  getGameRanking();

  // These three hold the arguments of the last Create; Parse does not change them.
  int rankingType = 0;
  int memberId = 0;
  int teamType = 0;
  // Kept across replies to other ranking types, so it can be older than the rankings beside it.
  std::shared_ptr<class canRequestRankingTypeList> canRequestRankingTypeList;
  std::shared_ptr<gameRanking> currentNormalRanking;
  std::shared_ptr<gameRanking> pastNormalRanking;
  std::shared_ptr<gameRanking> currentSpecialRanking;
  std::shared_ptr<gameRanking> pastSpecialRanking;
  std::shared_ptr<IdolRnkingList> currentIdolRankingList;
  std::shared_ptr<IdolRnkingList> pastIdolRankingList;
  std::shared_ptr<OnlyIdolRankingList> currentOnlyIdolRankingList;
  std::shared_ptr<OnlyIdolRankingList> pastOnlyIdolRankingList;
  std::shared_ptr<TeamRankingList> currentTeamRankingList;
  std::shared_ptr<TeamRankingList> pastTeamRankingList;
  std::shared_ptr<OnlyIdolRankingList> currentTeamIdolRankingList;
  std::shared_ptr<OnlyIdolRankingList> pastTeamIdolRankingList;
  std::shared_ptr<OnlyIdolRankingList> currentTgcIdolRankingList;
  std::shared_ptr<OnlyIdolRankingList> pastTgcIdolRankingList;

  using Protocol::Create;
  bool Create(int rankingType, int memberId, int teamType);
  bool Parse(const JSONObjectPtr& jsonobj) override;

 private:
  // Static because it works from its arguments alone and touches no saved state; special selects
  // the fixed point type.
  static std::shared_ptr<gameRanking> ReadRanking(const JSONObjectPtr& j, const char* key,
                                                  bool special);
};

}  // namespace mallowfen::protocol
