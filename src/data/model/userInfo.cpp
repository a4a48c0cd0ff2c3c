/*
 * Creates the player's collections and refreshes them from server replies. The constructor gives
 * each field an empty list, which ParseJSON relies on when it merges badges without a null test.
 * ParseJSON hands the other keys to Replace, which parses into a new list and swaps it in, while
 * keys the reply lacks leave their lists alone. What the list parsers return is ignored, so true
 * means only that no exception arrived here, not that each list was read.
 */
#include "data/model/userInfo.h"
#include "data/model/androidSavePurchase.h"
#include "data/model/userFriend.h"
#include "data/model/userGameRecord.h"
#include "data/model/userIcon.h"
#include "data/model/userIconBudge.h"
#include "data/model/userIdolCard.h"
#include "data/model/userLoginBonus.h"
#include "data/model/userMission.h"
#include "data/model/userStampDeck.h"
#include "foundation/Debug.h"

#include <exception>

using namespace recordjson;

// The lists are only forward-declared in userInfo.h, so the record headers above are needed to
// create them. The keyword class picks the type where a member of the same name hides it.
// ParseJSON never touches androidSavePurchaseList.
userInfo::userInfo()
    : androidSavePurchaseList(std::make_shared<class androidSavePurchaseList>()),
      userIconList(std::make_shared<class userIconList>()),
      userLoginBonusList(std::make_shared<class userLoginBonusList>()),
      userCoinUpTicketList(std::make_shared<class userCoinUpTicketList>()),
      userHoldCardList(std::make_shared<class userHoldCardList>()),
      userSyogoList(std::make_shared<class userSyogoList>()),
      userGameRecordList(std::make_shared<class userGameRecordList>()),
      userIconBudgeList(std::make_shared<class userIconBudgeList>()),
      userCardExpUpTicketList(std::make_shared<class userCardExpUpTicketList>()),
      userStampList(std::make_shared<class userStampList>()),
      userStampDeckList(std::make_shared<class userStampDeckList>()),
      userMissionWeeklyList(std::make_shared<class userMissionWeeklyList>()),
      userMissionNormalList(std::make_shared<class userMissionNormalList>()),
      userMissionEventList(std::make_shared<class userMissionEventList>()),
      userSpecialLoginBonusList(std::make_shared<class userSpecialLoginBonusList>()),
      userBirthdayLoginBonusList(std::make_shared<class userBirthdayLoginBonusList>()),
      userComeBackLoginBonusList(std::make_shared<class userComeBackLoginBonusList>()),
      userIdolCardDeckList(std::make_shared<class userIdolCardDeckList>()),
      userFriendList(std::make_shared<class userFriendList>()),
      friendPendingList(std::make_shared<class friendPendingList>()),
      friendApplicationList(std::make_shared<class friendApplicationList>()),
      recommendedFriendList(std::make_shared<class recommendedFriendList>()),
      userCyalumeList(std::make_shared<class userCyalumeList>()),
      userCyalumeDeckList(std::make_shared<class userCyalumeDeckList>()),
      userSsLoginBonusList(std::make_shared<class userSsLoginBonusList>()) {}

namespace {

// Replaces the list when v carries its key, whatever the value: the new list
// stays even when it cannot read the value.
template <class List>
void Replace(const Json& v, const char* key, std::shared_ptr<List>& field) {
  if (!Has(v, key)) return;
  auto fresh = std::make_shared<List>();
  fresh->ParseJSON(Field(v, key));
  // Stored last: a parser that throws leaves the old list in the field, while one that returns
  // false still gets its list stored.
  field = fresh;
}

}  // namespace

bool userInfo::ParseJSON(const Json& jo) {
  // False also covers a reply that simply has no "userInfo"; an empty one, tested below, succeeds
  // and changes nothing.
  if (!jo || !Has(jo, "userInfo")) return false;
  const Json v = Field(jo, "userInfo");
  if (IsNone(v)) return true;
  try {
    // The list type follows from the field, so the compiler cannot tell when a key is paired with
    // the wrong field.
    Replace(v, "userIconList", userIconList);
    Replace(v, "userLoginBonusList", userLoginBonusList);
    Replace(v, "userCoinUpTicketList", userCoinUpTicketList);
    // Here the key differs from the field's name.
    Replace(v, "holdCardList", userHoldCardList);
    Replace(v, "userSyogoList", userSyogoList);
    Replace(v, "userGameRecordList", userGameRecordList);
    // Badges merge into the list they already have.
    if (Has(v, "userIconBudgeList")) userIconBudgeList->ParseJSON(Field(v, "userIconBudgeList"));
    Replace(v, "userCardExpUpTicketList", userCardExpUpTicketList);
    Replace(v, "userStampList", userStampList);
    Replace(v, "userStampDeckList", userStampDeckList);
    Replace(v, "userMissionWeeklyList", userMissionWeeklyList);
    Replace(v, "userMissionNormalList", userMissionNormalList);
    Replace(v, "userMissionEventList", userMissionEventList);
    Replace(v, "userSpecialLoginBonusList", userSpecialLoginBonusList);
    Replace(v, "userBirthdayLoginBonusList", userBirthdayLoginBonusList);
    Replace(v, "userComeBackLoginBonusList", userComeBackLoginBonusList);
    Replace(v, "userIdolCardDeckList", userIdolCardDeckList);
    Replace(v, "userFriendList", userFriendList);
    Replace(v, "friendPendingList", friendPendingList);
    Replace(v, "friendApplicationList", friendApplicationList);
    Replace(v, "recommendedFriendList", recommendedFriendList);
    Replace(v, "userCyalumeList", userCyalumeList);
    Replace(v, "userCyalumeDeckList", userCyalumeDeckList);
    Replace(v, "userSsLoginBonusList", userSsLoginBonusList);
  } catch (const std::exception& e) {
    Debug::LogWarning("data: userInfo::ParseJSON cannot read its text: ", e.what());
    // There is no rollback. If userStampList throws, the lists handled before it are already
    // updated, while it and those after it keep their old objects.
    return false;
  }
  return true;
}
