#pragma once

#include <memory>
#include <string>

#include "foundation/JSonBasedList.h"
#include "data/master/MstJson.h"

// A named prepared card stack.
class MstDebugTsumikomi : public mallowfen::IJsonBasedObject {
 public:
  int tsumikomiId = 0;
  std::string tsumikomiName;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

class MstDebugTsumikomiList : public mallowfen::JSonBasedList<MstDebugTsumikomi> {
 public:
  MstDebugTsumikomiList() : JSonBasedList("mstDebugTsumikomiList") {}
  std::shared_ptr<MstDebugTsumikomi> FindById(int tsumikomiId) const;
};
