#pragma once

#include <memory>
#include <optional>

#include "data/master/MstJson.h"
#include "data/model/userIdolCard.h"
#include "foundation/JSonBasedList.h"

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
