/*
 * Sends the chosen age bracket, cast to the integer that the request carries.
 */
#include "api/protocol/registerAge.h"

namespace mallowfen::protocol {

registerAge::registerAge() : Protocol("registerAge") {}

bool registerAge::Create(AgeType ageType) {
  return CreateWith([&](JSONObject& r) { r.AddField("ageType", static_cast<int>(ageType)); });
}

}  // namespace mallowfen::protocol
