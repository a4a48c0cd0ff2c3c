#pragma once

// Code values that several screens pass to the server in API messages. Each
// struct carries the name of its message; the message class takes the
// enumeration over with a using-declaration.
namespace mallowfen::protocol::codes {

struct resetNewFlg {
  // "targetType": which kind of new-item mark to clear.
  enum FlagType {
    flg_card = 1,
    flg_icon = 2,
    flg_syougou = 3,
    flg_syutamp = 4,
    flg_friend_list = 5,
    flg_friend_pending = 6,
    flg_cyalume = 7,
  };
};

struct getFriendInfo {
  // "type".
  enum getFriendTypes { list = 1, pending = 2, application = 3, recommended = 4 };
};

struct getMissionInfo {
  // "type".
  enum MissionGetType { type_all = 1, type_weekly = 2 };
};

struct registerAge {
  // "ageType": 18 or older, 16 to 17, under 16.
  enum AgeType { age_over = 1, age_middle = 2, age_under = 3 };
};

struct gacha {
  // "prizeType" of the reply.
  enum PRIZETYPE { CARD = 1, ICON = 2 };
};

struct getGameRanking {
  // "rankingType": the current and the past period of each ranking.
  enum RANKING_TYPE {
    ShowFirst = 0,
    CurrentNormal = 100,
    PastNormal = 101,
    CurrentIdol = 200,
    PastIdol = 201,
    CurrentSpecial = 210,
    PastSpecial = 211,
    CurrentOnly = 220,
    PastOnly = 221,
    CurrentTeam = 300,
    PastTeam = 301,
    CurrentTeamIdol = 310,
    PastTeamIdol = 311,
    CurrentTgc = 500,
    PastTgc = 501,
  };
};

}  // namespace mallowfen::protocol::codes
