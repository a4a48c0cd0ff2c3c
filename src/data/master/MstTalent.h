#pragma once

#include <memory>
#include <string>

#include "foundation/JSonBasedList.h"
#include "data/master/MstJson.h"

// A guest entertainer who can appear as a match opponent.
class MstTalent : public mallowfen::IJsonBasedObject {
 public:
  int talentId = 0;
  std::string talentName;
  std::string work;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

class MstTalentList : public mallowfen::JSonBasedList<MstTalent> {
 public:
  MstTalentList() : JSonBasedList("mstTalentList") {}
  std::shared_ptr<MstTalent> FindById(int talentId) const;
};
