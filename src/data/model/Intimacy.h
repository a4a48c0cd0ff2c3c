#pragma once

#include "foundation/JSonBasedList.h"
#include "foundation/RecordJson.h"

// Intimacy with a member: level and the experience within it.
class Intimacy : public mallowfen::IJsonBasedObject {
 public:
  int level = 0;
  int exp = 0;
  int maxExp = 0;  // experience that fills the level
  bool ParseJSON(const recordjson::Json& json) override;
};
