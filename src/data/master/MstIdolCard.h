/*
 * Declares the idol card record and its list. A card refers to other records by number: memberId
 * and levelUpType are the values that the member list and the level curve list search by.
 */
#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// An idol card.
class MstIdolCard : public mallowfen::IJsonBasedObject {
 public:
  int cardId = 0;
  std::string cardName;
  int memberId = 0;
  int costumeId = 0;
  int rarityType = 0;
  int levelUpType = 0;
  // The link points backward: if card 12 holds 11 here, card 11 evolves into 12, so finding the
  // next stage of a card means searching for the one that holds its cardId.
  int beforeEvolveCardId = 0;  // the card that evolves into this one; 0 when none
  int maxLevel = 0;
  int superBoostPctg = 0;
  int baseSuicidePctg = 0;  // raw integer as sent
  std::string superBoostPeriod;
  std::string sucidePeriod;
  std::string takingWay;
  int seasonId = 0;
  bool isBirthdayCard = false;
  bool hasMovie = false;
  bool isSuperBoostCard = false;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

extern template class mallowfen::JSonBasedList<MstIdolCard>;
class MstIdolCardList : public mallowfen::JSonBasedList<MstIdolCard> {
 public:
  MstIdolCardList() : JSonBasedList("mstIdolCardList") {}
  std::shared_ptr<MstIdolCard> FindByCardId(int cardId) const;
  std::shared_ptr<MstIdolCard> FindByMemberId(int memberId) const;
};
