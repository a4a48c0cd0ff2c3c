#pragma once

#include <string>

#include "foundation/JSONObject.h"

namespace mallowfen {

// A named list of records that arrives as a JSON array and is kept in an
// encrypted local file named like the list.
class IJsonBasedObjectList {
 public:
  virtual ~IJsonBasedObjectList() = default;
  virtual const std::string& Name() const = 0;
  virtual bool ParseJSON(const JSONObjectPtr& json) = 0;
  virtual bool Load() = 0;
  virtual void Save(const std::string& path) = 0;
};

}  // namespace mallowfen
