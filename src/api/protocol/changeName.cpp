/*
 * Adds the new name behind the common keys, exactly as given: no trimming or length check.
 */
#include "api/protocol/changeName.h"

namespace mallowfen::protocol {

changeName::changeName() : Protocol("changeName") {}

bool changeName::Create(const std::string& playerName) {
  return CreateWith([&](JSONObject& r) { r.AddField("playerName", playerName); });
}

}  // namespace mallowfen::protocol
