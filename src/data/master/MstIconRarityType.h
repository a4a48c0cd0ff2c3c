#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// The strength bonus of an icon rarity.
class MstIconRarityType : public mallowfen::IJsonBasedObject {
 public:
  int rarityType = 0;
  float upSuicidePctg = 0.0f;  // the key's value / 10000 (10000 is 1.0)
  int upSuicidePctgNum = 0;    // the raw integer of "upSuicidePctg"

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

extern template class mallowfen::JSonBasedList<MstIconRarityType>;
class MstIconRarityTypeList : public mallowfen::JSonBasedList<MstIconRarityType> {
 public:
  MstIconRarityTypeList() : JSonBasedList("mstIconRarityTypeList") {}
  std::shared_ptr<MstIconRarityType> FindById(int rarityType) const;
};
