/*
 * Fills ranking records from JSON and provides the compiled list code for them. Each ParseJSON
 * refuses a null value with false before it writes a field, and otherwise overwrites the record's
 * fields. The top100 and containsOwn records add no fields of their own and are both read by
 * RankingLine::ParseJSON.
 */
#include "data/model/top100.h"

#include "foundation/JSonBasedListImpl.h"

// The header declares these instantiations extern, so other units emit no list code of their own
// and link against this one. A new list type needs both the extern line there and its counterpart
// here, or linking can fail.
template class mallowfen::JSonBasedList<top100>;
template class mallowfen::JSonBasedList<containsOwn>;
template class mallowfen::JSonBasedList<IdolRnking>;
template class mallowfen::JSonBasedList<OnlyIdolRanking>;
template class mallowfen::JSonBasedList<TeamRanking>;
template class mallowfen::JSonBasedList<canRequestRankingType>;

using namespace recordjson;

bool RankingLine::ParseJSON(const Json& json) {
  if (!json) return false;
  ranking = Int(json, "ranking");
  userId = Int(json, "userId");
  playerName = Str(json, "playerName");
  userType = Int(json, "userType");
  iconId = Int(json, "iconId");
  syogoId = Int(json, "syogoId");
  syogoCnt = Int(json, "syogoCnt");
  memberId = Int(json, "memberId");
  // Points are read as 64-bit values, since a total such as 3000000000 does not fit a 32-bit int.
  point = Long(json, "point");
  // Must follow the read of userId. The comparison is made once, at parse time, so the flag does
  // not follow a later change of the logged-in user; the line has to be parsed again.
  isSelf = userId == LoggedInUserId();
  return true;
}

bool IdolRnking::ParseJSON(const Json& json) {
  if (!json) return false;
  ranking = Int(json, "ranking");
  memberId = Int(json, "memberId");
  point = Long(json, "point");
  senbatsuType = Int(json, "senbatsuType");
  isPreSenbatsuMember = Bool(json, "isPreSenbatsuMember");
  isSnsMember = Bool(json, "isSnsMember");
  return true;
}

bool OnlyIdolRanking::ParseJSON(const Json& json) {
  if (!json) return false;
  ranking = Int(json, "ranking");
  memberId = Int(json, "memberId");
  point = Long(json, "point");
  isWithin = Bool(json, "isWithin");
  return true;
}

bool TeamRanking::ParseJSON(const Json& json) {
  if (!json) return false;
  ranking = Int(json, "ranking");
  teamTypeName = Str(json, "teamTypeName");
  teamType = Int(json, "teamType");
  point = Long(json, "point");
  return true;
}

bool canRequestRankingType::ParseJSON(const Json& json) {
  if (!json) return false;
  rankingType = Int(json, "rankingType");
  teamRankingType = Int(json, "teamRankingType");
  eventName = Str(json, "eventName");
  openDt = Str(json, "openDt");
  imageUrl = Str(json, "imageUrl");
  isTallying = Bool(json, "isTallying");
  msg = Str(json, "msg");
  imageUrl2 = Str(json, "imageUrl2");
  medal = Int(json, "medal");
  withinType = Int(json, "withinType");
  return true;
}
