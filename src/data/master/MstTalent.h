/*
 * Declares the entertainer record and the table that looks it up by talentId.
 */
#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// A guest entertainer who can appear as a match opponent.
class MstTalent : public mallowfen::IJsonBasedObject {
 public:
  int talentId = 0;
  std::string talentName;
  std::string work;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

// Pairs with the explicit instantiation in the .cpp; the two must name the same type.
extern template class mallowfen::JSonBasedList<MstTalent>;
class MstTalentList : public mallowfen::JSonBasedList<MstTalent> {
 public:
  MstTalentList() : JSonBasedList("mstTalentList") {}
  std::shared_ptr<MstTalent> FindById(int talentId) const;
};
