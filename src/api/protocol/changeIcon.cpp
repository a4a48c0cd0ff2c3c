/*
 * Adds the icon id behind the common keys; false when either step fails.
 */
#include "api/protocol/changeIcon.h"

namespace mallowfen::protocol {

changeIcon::changeIcon() : Protocol("changeIcon") {}

bool changeIcon::Create(int iconId) {
  return CreateWith([&](JSONObject& r) { r.AddField("iconId", iconId); });
}

}  // namespace mallowfen::protocol
