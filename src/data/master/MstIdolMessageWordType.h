#pragma once

#include <memory>
#include <string>

#include "foundation/JSonBasedList.h"
#include "data/master/MstJson.h"

// A category of message words.
class MstIdolMessageWordType : public mallowfen::IJsonBasedObject {
 public:
  int wordType = 0;
  std::string wordTypeName;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

class MstIdolMessageWordTypeList : public mallowfen::JSonBasedList<MstIdolMessageWordType> {
 public:
  MstIdolMessageWordTypeList() : JSonBasedList("mstIdolMessageWordTypeList") {}
  std::shared_ptr<MstIdolMessageWordType> FindById(int wordType) const;
};
