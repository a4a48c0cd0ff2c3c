/*
 * Declares a word category and its list; the category carries no words itself, and the link runs
 * from the wordType of a word to the wordType here.
 */
#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// A category of message words.
class MstIdolMessageWordType : public mallowfen::IJsonBasedObject {
 public:
  int wordType = 0;
  std::string wordTypeName;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

extern template class mallowfen::JSonBasedList<MstIdolMessageWordType>;
class MstIdolMessageWordTypeList : public mallowfen::JSonBasedList<MstIdolMessageWordType> {
 public:
  // The name doubles as the JSON key of the array.
  MstIdolMessageWordTypeList() : JSonBasedList("mstIdolMessageWordTypeList") {}
  std::shared_ptr<MstIdolMessageWordType> FindById(int wordType) const;
};
