#pragma once

#include <memory>
#include <optional>

#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// One level of a card level curve.
class CardLevel : public mallowfen::IJsonBasedObject {
 public:
  int level = 0;
  int maxExp = 0;
  bool ParseJSON(const recordjson::Json& json) override;
};

extern template class mallowfen::JSonBasedList<CardLevel>;
class CardLevelList : public mallowfen::JSonBasedList<CardLevel> {
 public:
  CardLevelList() : JSonBasedList("CardLevelList") {}
  std::shared_ptr<CardLevel> FindByLevel(int level) const;
};

// One level-up curve of cards.
class MstIdolCardLevelUp : public mallowfen::IJsonBasedObject {
 public:
  int levelUpType = 0;
  // The curve's levels; always there, filled only when the record has them.
  std::shared_ptr<CardLevelList> levelList = std::make_shared<CardLevelList>();

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

extern template class mallowfen::JSonBasedList<MstIdolCardLevelUp>;
class MstIdolCardLevelUpList : public mallowfen::JSonBasedList<MstIdolCardLevelUp> {
 public:
  MstIdolCardLevelUpList() : JSonBasedList("mstIdolCardLevelUpList") {}
  std::shared_ptr<MstIdolCardLevelUp> FindByType(int levelUpType) const;
  // The experience that fills `level` on the curve `levelUpType`; 0 when the
  // curve or the level is missing.
  int FindByMaxExp(int levelUpType, int level) const;
};
