#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/JSonBasedList.h"
#include "foundation/RecordJson.h"

// The player's idol cards as the server reports them.

// One owned card.
class userIdolCard : public mallowfen::IJsonBasedObject {
 public:
  int64_t cardSerialNo = 0;  // unique per copy
  int cardId = 0;
  int memberId = 0;
  int level = 0;
  int exp = 0;
  bool isNew = false;
  float suicidePctg = 0;     // bonus rate in percent
  int suicidePctgNum = 0;    // the same rate as sent, in 1/100 percent
  float gpSuicidePctg = 0;   // grand-prix rate in percent
  int gpSuicidePctgNum = 0;  // the same rate as sent, in 1/100 percent
  int boostStatus = 0;

  bool ParseJSON(const recordjson::Json& json) override;
  void Copy(const userIdolCard& from);
};

extern template class mallowfen::JSonBasedList<userIdolCard>;
class userIdolCardList : public mallowfen::JSonBasedList<userIdolCard> {
 public:
  userIdolCardList() : JSonBasedList("userIdolCardList") {}
  std::shared_ptr<userIdolCard> FindByCardId(int cardId) const;
  std::shared_ptr<userIdolCard> FindByMemberId(int memberId) const;
  std::shared_ptr<userIdolCard> FindBySerialNo(int64_t serialNo) const;
};

// One saved card deck.
class userIdolCardDeck : public mallowfen::IJsonBasedObject {
 public:
  int cardDeckId = 0;
  int deckType = 0;  // 1 normal, 2 SEC
  int64_t oshiCardSerialNo = 0;
  int memberId = 0;
  std::shared_ptr<class userIdolCardList> userIdolCardList;  // slots in order; null on a new deck

  bool ParseJSON(const recordjson::Json& json) override;
  // A deep copy: the cards are new copies, so editing this deck never
  // changes the source.
  void Copy(const userIdolCardDeck& from);
};

extern template class mallowfen::JSonBasedList<userIdolCardDeck>;
class userIdolCardDeckList : public mallowfen::JSonBasedList<userIdolCardDeck> {
 public:
  userIdolCardDeckList() : JSonBasedList("userIdolCardDeckList") {}
  std::shared_ptr<userIdolCardDeck> FindById(int cardDeckId) const;
  std::shared_ptr<userIdolCardDeck> FindByDeckType(int deckType) const;
};

// One automatic deck proposal.
class autoIdolCardDeck : public mallowfen::IJsonBasedObject {
 public:
  std::string autoSelectDeckName;
  int cardDeckId = 0;
  int64_t cardSerialNo = 0;
  int64_t cardSerialNoN = 0;
  int64_t cardSerialNoR = 0;
  int64_t cardSerialNoSR = 0;
  int64_t cardSerialNoUR = 0;
  int64_t cardSerialNoSEC = 0;
  bool ParseJSON(const recordjson::Json& json) override;
};

extern template class mallowfen::JSonBasedList<autoIdolCardDeck>;
class autoIdolCardDeckList : public mallowfen::JSonBasedList<autoIdolCardDeck> {
 public:
  autoIdolCardDeckList() : JSonBasedList("autoIdolCardDeckList") {}
  std::shared_ptr<autoIdolCardDeck> FindByDeckName(const std::string& name) const;
};

// The level-up report of one card.
class cardLevelUpInfo : public mallowfen::IJsonBasedObject {
 public:
  class CardLevelUp {
   public:
    int level = 0;
    int exp = 0;
    int maxExp = 0;
    float suicidePctg = 0;
    int suicidePctgNum = 0;  // as sent, in 1/100 percent
    int boostStatus = 0;
    bool ParseJSON(const recordjson::Json& json);
  };

  class EvolveCardInfo {
   public:
    int cardId = 0;
    int level = 0;
    int exp = 0;
    int maxExp = 0;
    float suicidePctg = 0;
    int suicidePctgNum = 0;  // as sent, in 1/100 percent
    bool isNew = false;
    int boostStatus = 0;
    bool ParseJSON(const recordjson::Json& json);
  };

  std::shared_ptr<std::vector<std::shared_ptr<CardLevelUp>>> cardLevelUpList;  // null when absent
  std::shared_ptr<EvolveCardInfo> evolveCardInfo;
  bool isNew = false;
  int cardId = 0;

  bool ParseJSON(const recordjson::Json& json) override;
};

extern template class mallowfen::JSonBasedList<cardLevelUpInfo>;
class cardLevelUpInfoList : public mallowfen::JSonBasedList<cardLevelUpInfo> {
 public:
  cardLevelUpInfoList() : JSonBasedList("cardLevelUpInfoList") {}
  std::shared_ptr<cardLevelUpInfo> FindById(int cardId) const;
  // Among the reports with an evolution, the first whose evolved card is cardId.
  std::shared_ptr<cardLevelUpInfo> FindByEvolveId(int cardId) const;
};

// A card type the player holds.
class userHoldCard : public mallowfen::IJsonBasedObject {
 public:
  int cardId = 0;
  bool ParseJSON(const recordjson::Json& json) override;
};

extern template class mallowfen::JSonBasedList<userHoldCard>;
class userHoldCardList : public mallowfen::JSonBasedList<userHoldCard> {
 public:
  userHoldCardList() : JSonBasedList("holdCardList") {}
  std::shared_ptr<userHoldCard> FindById(int cardId) const;
};
