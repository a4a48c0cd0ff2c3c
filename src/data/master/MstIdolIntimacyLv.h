#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// One intimacy level with a member.
class MstIdolIntimacyLv : public mallowfen::IJsonBasedObject {
 public:
  int level = 0;
  int rewardType = 0;
  std::string rewardDescription;
  int voiceIndex = 0;
  float upSuicidePctg = 0.0f;  // the key's value / 10000 (10000 is 1.0)
  int upSuicidePctgNum = 0;    // the raw integer of "upSuicidePctg"

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

extern template class mallowfen::JSonBasedList<MstIdolIntimacyLv>;
class MstIdolIntimacyLvList : public mallowfen::JSonBasedList<MstIdolIntimacyLv> {
 public:
  MstIdolIntimacyLvList() : JSonBasedList("mstIdolIntimacyLvList") {}
  std::shared_ptr<MstIdolIntimacyLv> FindByLevel(int level) const;
};
