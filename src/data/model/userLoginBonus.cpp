/*
 * Parses login-bonus days, special campaigns and birthday bonuses. The other bonus kinds have no
 * parser here, as they inherit LoginBonusDay::ParseJSON.
 */
#include "data/model/userLoginBonus.h"

#include <exception>

#include "foundation/Debug.h"
#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<userLoginBonus>;
template class mallowfen::JSonBasedList<userSsLoginBonus>;
template class mallowfen::JSonBasedList<userComeBackLoginBonus>;
template class mallowfen::JSonBasedList<userSpecialLoginBonus>;
template class mallowfen::JSonBasedList<userBirthdayLoginBonus>;

using namespace recordjson;

bool LoginBonusDay::ParseJSON(const Json& json) {
  if (!json) return false;
  loginCnt = Int(json, "loginCnt");
  loginType = Int(json, "loginType");
  rewardType = Int(json, "rewardType");
  rewardId = Int(json, "rewardId");
  rewardCnt = Int(json, "rewardCnt");
  description = Str(json, "description");
  return true;
}

bool userSpecialLoginBonus::ParseJSON(const Json& json) {
  if (!json) return false;
  // Success without the key: bonusList stays as it was, so null on a new campaign.
  if (!Has(json, "bonusList")) return true;
  // A new vector, so a holder of the previous one keeps its days.
  bonusList = std::make_shared<std::vector<std::shared_ptr<Bonus>>>();
  try {
    for (const Json& element : Elements(Field(json, "bonusList"))) {
      auto day = std::make_shared<Bonus>();
      // A null day fails the campaign; the days before it stay in bonusList.
      if (!day->ParseJSON(element)) return false;
      bonusList->push_back(day);
    }
  } catch (const std::exception& e) {
    Debug::LogWarning("data: userSpecialLoginBonus::ParseJSON cannot read its text: ", e.what());
    return false;
  }
  return true;
}

bool userBirthdayLoginBonus::ParseJSON(const Json& json) {
  if (!json) return false;
  cardId = Int(json, "cardId");
  imageUrl = Str(json, "imageUrl");
  return true;
}
