#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// A word from which a player composes a message to an idol account.
class MstIdolMessageWord : public mallowfen::IJsonBasedObject {
 public:
  int wordId = 0;
  int wordType = 0;
  std::string word;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

extern template class mallowfen::JSonBasedList<MstIdolMessageWord>;
class MstIdolMessageWordList : public mallowfen::JSonBasedList<MstIdolMessageWord> {
 public:
  MstIdolMessageWordList() : JSonBasedList("mstIdolMessageWordList") {}
  std::shared_ptr<MstIdolMessageWord> FindById(int wordId) const;
};
