/*
 * Adds the chosen deck id behind the common keys; the id goes out as given, without a range check.
 */
#include "api/protocol/changeGpIdolCardDeckId.h"

namespace mallowfen::protocol {

changeGpIdolCardDeckId::changeGpIdolCardDeckId() : Protocol("changeGpIdolCardDeckId") {}

bool changeGpIdolCardDeckId::Create(int setCardDeckId) {
  return CreateWith([&](JSONObject& r) { r.AddField("setCardDeckId", setCardDeckId); });
}

}  // namespace mallowfen::protocol
