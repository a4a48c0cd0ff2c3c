/*
 * Holds the login-bonus records and a separate list type for each kind. One day class carries the
 * fields and the parser, and the day kinds derive from it without additions, so a change to
 * LoginBonusDay reaches all of them. A special campaign nests such days, while a birthday bonus is
 * a record of its own with a card and an image.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/JSonBasedList.h"
#include "foundation/RecordJson.h"

// One day of a login-bonus calendar. loginType: 0 not received yet, any other
// value received, 2 received today.
class LoginBonusDay : public mallowfen::IJsonBasedObject {
 public:
  int loginCnt = 0;
  // Test for received by comparing with 0: a test for 1 misses a day received today, which is 2.
  int loginType = 0;
  int rewardType = 0;
  int rewardId = 0;
  int rewardCnt = 0;
  std::string description;
  bool ParseJSON(const recordjson::Json& json) override;
};

// Empty subclasses rather than one shared type, so each kind gets its own JSonBasedList
// instantiation and the lists cannot be mixed up.
class userLoginBonus : public LoginBonusDay {};
class userSsLoginBonus : public LoginBonusDay {};
class userComeBackLoginBonus : public LoginBonusDay {};

extern template class mallowfen::JSonBasedList<userLoginBonus>;
class userLoginBonusList : public mallowfen::JSonBasedList<userLoginBonus> {
 public:
  userLoginBonusList() : JSonBasedList("userLoginBonusList") {}
};

extern template class mallowfen::JSonBasedList<userSsLoginBonus>;
class userSsLoginBonusList : public mallowfen::JSonBasedList<userSsLoginBonus> {
 public:
  userSsLoginBonusList() : JSonBasedList("userSsLoginBonusList") {}
};

extern template class mallowfen::JSonBasedList<userComeBackLoginBonus>;
class userComeBackLoginBonusList : public mallowfen::JSonBasedList<userComeBackLoginBonus> {
 public:
  userComeBackLoginBonusList() : JSonBasedList("userComeBackLoginBonusList") {}
};

// One special login-bonus campaign.
class userSpecialLoginBonus : public mallowfen::IJsonBasedObject {
 public:
  // Inherits the day's ParseJSON, which the campaign's parser calls for each element.
  class Bonus : public LoginBonusDay {};

  // Null until a reply brings "bonusList".
  std::shared_ptr<std::vector<std::shared_ptr<Bonus>>> bonusList;
  bool ParseJSON(const recordjson::Json& json) override;
};

extern template class mallowfen::JSonBasedList<userSpecialLoginBonus>;
class userSpecialLoginBonusList : public mallowfen::JSonBasedList<userSpecialLoginBonus> {
 public:
  userSpecialLoginBonusList() : JSonBasedList("userSpecialLoginBonusList") {}
};

// A member-birthday bonus.
class userBirthdayLoginBonus : public mallowfen::IJsonBasedObject {
 public:
  int cardId = 0;
  std::string imageUrl;
  bool ParseJSON(const recordjson::Json& json) override;
};

extern template class mallowfen::JSonBasedList<userBirthdayLoginBonus>;
class userBirthdayLoginBonusList : public mallowfen::JSonBasedList<userBirthdayLoginBonus> {
 public:
  userBirthdayLoginBonusList() : JSonBasedList("userBirthdayLoginBonusList") {}
};
