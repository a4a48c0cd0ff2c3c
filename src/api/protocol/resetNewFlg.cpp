/*
 * Clears the "new" mark for one target, given by its type and id.
 */
#include "api/protocol/resetNewFlg.h"

namespace mallowfen::protocol {

resetNewFlg::resetNewFlg() : Protocol("resetNewFlg") {}

bool resetNewFlg::Create(FlagType targetTypes, int targetId) {
  return CreateWith([&](JSONObject& r) {
    // The enum is cast so that its integer value is sent.
    r.AddField("targetType", static_cast<int>(targetTypes));
    r.AddField("targetId", targetId);
  });
}

}  // namespace mallowfen::protocol
