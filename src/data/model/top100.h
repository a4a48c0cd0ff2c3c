#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/JSonBasedList.h"
#include "foundation/RecordJson.h"

// Lines of the rankings and the rankings the player may open.

// The logged-in player's user id (GameData::userId), for isSelf. Defined with
// the login state, in data/GameData.cpp, which holds the records.
int LoggedInUserId();

// A ranking line with a player. isSelf is not sent: it is whether the line's
// user id is the logged-in player's.
class RankingLine : public mallowfen::IJsonBasedObject {
 public:
  int ranking = 0;
  int userId = 0;
  std::string playerName;
  int userType = 0;
  int iconId = 0;
  int syogoId = 0;
  int syogoCnt = 0;
  int memberId = 0;
  int64_t point = 0;
  bool isSelf = false;
  bool ParseJSON(const recordjson::Json& json) override;
};

class top100 : public RankingLine {};
// The slice of a ranking around the player.
class containsOwn : public RankingLine {};

template <class T>
class RankingLineList : public mallowfen::JSonBasedList<T> {
 public:
  explicit RankingLineList(const std::string& name) : mallowfen::JSonBasedList<T>(name) {}
  std::shared_ptr<T> Get(int ranking) const {
    return recordjson::FindFirst(*this, [&](const T& r) { return r.ranking == ranking; });
  }
};

extern template class mallowfen::JSonBasedList<top100>;
class top100List : public RankingLineList<top100> {
 public:
  top100List() : RankingLineList("top100List") {}
};

extern template class mallowfen::JSonBasedList<containsOwn>;
class containsOwnList : public RankingLineList<containsOwn> {
 public:
  containsOwnList() : RankingLineList("containsOwnList") {}
};

// Members by points.
class IdolRnking : public mallowfen::IJsonBasedObject {
 public:
  int ranking = 0;
  int memberId = 0;
  int64_t point = 0;
  int senbatsuType = 0;
  bool isPreSenbatsuMember = false;
  bool isSnsMember = false;
  bool ParseJSON(const recordjson::Json& json) override;
};

extern template class mallowfen::JSonBasedList<IdolRnking>;
class IdolRnkingList : public mallowfen::JSonBasedList<IdolRnking> {
 public:
  IdolRnkingList() : JSonBasedList("IdolRnkingList") {}
};

class OnlyIdolRanking : public mallowfen::IJsonBasedObject {
 public:
  int ranking = 0;
  int memberId = 0;
  int64_t point = 0;
  bool isWithin = false;
  bool ParseJSON(const recordjson::Json& json) override;
};

extern template class mallowfen::JSonBasedList<OnlyIdolRanking>;
class OnlyIdolRankingList : public mallowfen::JSonBasedList<OnlyIdolRanking> {
 public:
  OnlyIdolRankingList() : JSonBasedList("OnlyIdolRankingList") {}
};

class TeamRanking : public mallowfen::IJsonBasedObject {
 public:
  int ranking = 0;
  int teamType = 0;
  std::string teamTypeName;
  int64_t point = 0;
  bool ParseJSON(const recordjson::Json& json) override;
};

extern template class mallowfen::JSonBasedList<TeamRanking>;
class TeamRankingList : public mallowfen::JSonBasedList<TeamRanking> {
 public:
  TeamRankingList() : JSonBasedList("TeamRankingList") {}
};

// A ranking the player may request.
class canRequestRankingType : public mallowfen::IJsonBasedObject {
 public:
  int rankingType = 0;
  int teamRankingType = 0;
  std::string eventName;
  std::string openDt;
  std::string imageUrl;
  bool isTallying = false;
  std::string msg;
  std::string imageUrl2;
  int medal = 0;
  int withinType = 0;
  bool ParseJSON(const recordjson::Json& json) override;
};

extern template class mallowfen::JSonBasedList<canRequestRankingType>;
class canRequestRankingTypeList : public mallowfen::JSonBasedList<canRequestRankingType> {
 public:
  canRequestRankingTypeList() : JSonBasedList("canRequestRankingTypeList") {}
};
