#pragma once

#include <memory>
#include <string>

#include "foundation/JSonBasedList.h"
#include "data/master/MstJson.h"

// A glowstick colour (501..510).
class MstCyalume : public mallowfen::IJsonBasedObject {
 public:
  int cyalumeId = 0;
  std::string cyalumeName;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

class MstCyalumeList : public mallowfen::JSonBasedList<MstCyalume> {
 public:
  MstCyalumeList() : JSonBasedList("mstCyalumeList") {}
  std::shared_ptr<MstCyalume> FindById(int cyalumeId) const;
};
