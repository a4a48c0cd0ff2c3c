#pragma once

#include "foundation/JSONObject.h"

namespace mallowfen {

// A record read from one JSON value (normally an object). Record classes have
// a constructor without arguments and read every key with a typed getter and
// a default, so that a missing key resets its field.
class IJsonBasedObject {
 public:
  virtual ~IJsonBasedObject() = default;
  virtual bool ParseJSON(const JSONObjectPtr& json) = 0;
};

}  // namespace mallowfen
