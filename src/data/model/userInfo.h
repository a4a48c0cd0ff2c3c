#pragma once

#include <memory>

#include "foundation/RecordJson.h"

// The player's collections as the server last reported them. A reply's
// "userInfo" replaces only the lists whose keys it carries, each by a new
// list object, so a screen holding an earlier list keeps its contents.
// No list is ever null. The lists are named here only: a unit that reads one
// includes its record header.
class userInfo {
 public:
  std::shared_ptr<class androidSavePurchaseList> androidSavePurchaseList;
  std::shared_ptr<class userIconList> userIconList;
  std::shared_ptr<class userLoginBonusList> userLoginBonusList;
  std::shared_ptr<class userCoinUpTicketList> userCoinUpTicketList;
  std::shared_ptr<class userHoldCardList> userHoldCardList;
  std::shared_ptr<class userSyogoList> userSyogoList;
  std::shared_ptr<class userGameRecordList> userGameRecordList;
  std::shared_ptr<class userIconBudgeList> userIconBudgeList;
  std::shared_ptr<class userCardExpUpTicketList> userCardExpUpTicketList;
  std::shared_ptr<class userStampList> userStampList;
  std::shared_ptr<class userStampDeckList> userStampDeckList;
  std::shared_ptr<class userMissionWeeklyList> userMissionWeeklyList;
  std::shared_ptr<class userMissionNormalList> userMissionNormalList;
  std::shared_ptr<class userMissionEventList> userMissionEventList;
  std::shared_ptr<class userSpecialLoginBonusList> userSpecialLoginBonusList;
  std::shared_ptr<class userBirthdayLoginBonusList> userBirthdayLoginBonusList;
  std::shared_ptr<class userComeBackLoginBonusList> userComeBackLoginBonusList;
  std::shared_ptr<class userIdolCardDeckList> userIdolCardDeckList;
  std::shared_ptr<class userFriendList> userFriendList;
  std::shared_ptr<class friendPendingList> friendPendingList;
  std::shared_ptr<class friendApplicationList> friendApplicationList;
  std::shared_ptr<class recommendedFriendList> recommendedFriendList;
  std::shared_ptr<class userCyalumeList> userCyalumeList;
  std::shared_ptr<class userCyalumeDeckList> userCyalumeDeckList;
  std::shared_ptr<class userSsLoginBonusList> userSsLoginBonusList;

  userInfo();

  // Reads the reply's "userInfo" object (the argument is the whole reply).
  bool ParseJSON(const recordjson::Json& jo);
};
