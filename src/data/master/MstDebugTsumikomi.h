/*
 * Declares the prepared card stack and its list. MasterData does not register this table, so that
 * store neither loads nor saves it.
 */
#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// A named prepared card stack.
class MstDebugTsumikomi : public mallowfen::IJsonBasedObject {
 public:
  int tsumikomiId = 0;
  std::string tsumikomiName;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

extern template class mallowfen::JSonBasedList<MstDebugTsumikomi>;
class MstDebugTsumikomiList : public mallowfen::JSonBasedList<MstDebugTsumikomi> {
 public:
  MstDebugTsumikomiList() : JSonBasedList("mstDebugTsumikomiList") {}
  std::shared_ptr<MstDebugTsumikomi> FindById(int tsumikomiId) const;
};
