/*
 * Adds the title id behind the common keys; a failed base Create adds nothing.
 */
#include "api/protocol/changeSyogo.h"

namespace mallowfen::protocol {

changeSyogo::changeSyogo() : Protocol("changeSyogo") {}

bool changeSyogo::Create(int syogoId) {
  return CreateWith([&](JSONObject& r) { r.AddField("syogoId", syogoId); });
}

}  // namespace mallowfen::protocol
