/*
 * Builds the updatePushKey request, whose single field is the key exactly as given.
 */
#include "api/protocol/updatePushKey.h"

namespace mallowfen::protocol {

updatePushKey::updatePushKey() : Protocol("updatePushKey") {}

bool updatePushKey::Create(const std::string& pushKey) {
  return CreateWith([&](JSONObject& r) { r.AddField("pushKey", pushKey); });
}

}  // namespace mallowfen::protocol
