/*
 * Declares the glowstick colour record and its list, which MasterData registers.
 */
#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// A glowstick colour (501..510).
class MstCyalume : public mallowfen::IJsonBasedObject {
 public:
  int cyalumeId = 0;
  std::string cyalumeName;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

extern template class mallowfen::JSonBasedList<MstCyalume>;
class MstCyalumeList : public mallowfen::JSonBasedList<MstCyalume> {
 public:
  // The "mst" prefix matters: MasterDataBase::Delete picks table files by it.
  MstCyalumeList() : JSonBasedList("mstCyalumeList") {}
  std::shared_ptr<MstCyalume> FindById(int cyalumeId) const;
};
