#pragma once

#include <memory>
#include <string>

#include "foundation/JSonBasedList.h"
#include "foundation/RecordJson.h"

// The fields every record of another player starts with. User ids of these
// records are texts and compare as exact texts.
class PlayerCard : public mallowfen::IJsonBasedObject {
 public:
  std::string userId;
  std::string playerName;
  int playerRank = 0;
  int userType = 0;
  int memberId = 0;
  int cardId = 0;
  int iconId = 0;
  int syogoId = 0;
  int syogoCnt = 0;
  std::string lastPlayMsg;
  bool ParseJSON(const recordjson::Json& json) override;

 protected:
  bool ParseCard(const recordjson::Json& json, bool userTypeOnlyWhenPresent);
};

class userFriend : public PlayerCard {
 public:
  bool canSendHeart = false;
  bool isNew = false;
  bool ParseJSON(const recordjson::Json& json) override;
};

// A friend request received, waiting for the player's answer.
class friendPending : public PlayerCard {
 public:
  bool isNew = false;
  bool ParseJSON(const recordjson::Json& json) override;
};

// A friend request the player sent.
class friendApplication : public PlayerCard {};
class recommendedFriend : public PlayerCard {};
// The player whose invitation link opened the app.
class InviteFriend : public PlayerCard {};

// A player found by user id. status 0: a request may be sent.
class searchResultFriend : public PlayerCard {
 public:
  int status = 0;
  // "userType" is read only when present; otherwise the field keeps its value.
  bool ParseJSON(const recordjson::Json& json) override;
};

template <class T>
class PlayerCardList : public mallowfen::JSonBasedList<T> {
 public:
  explicit PlayerCardList(const std::string& name) : mallowfen::JSonBasedList<T>(name) {}
  std::shared_ptr<T> FindById(const std::string& id) const {
    return recordjson::FindFirst(*this, [&](const T& r) { return r.userId == id; });
  }
};

extern template class mallowfen::JSonBasedList<userFriend>;
class userFriendList : public PlayerCardList<userFriend> {
 public:
  userFriendList() : PlayerCardList("userFriendList") {}
};

extern template class mallowfen::JSonBasedList<friendPending>;
class friendPendingList : public PlayerCardList<friendPending> {
 public:
  friendPendingList() : PlayerCardList("friendPendingList") {}
};

extern template class mallowfen::JSonBasedList<friendApplication>;
class friendApplicationList : public PlayerCardList<friendApplication> {
 public:
  friendApplicationList() : PlayerCardList("friendApplicationList") {}
};

extern template class mallowfen::JSonBasedList<recommendedFriend>;
class recommendedFriendList : public PlayerCardList<recommendedFriend> {
 public:
  recommendedFriendList() : PlayerCardList("recommendedFriendList") {}
};
