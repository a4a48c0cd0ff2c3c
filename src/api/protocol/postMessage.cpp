/*
 * Sends the chosen words as one string of ids, which the caller has already joined.
 */
#include "api/protocol/postMessage.h"

namespace mallowfen::protocol {

postMessage::postMessage() : Protocol("postMessage") {}

bool postMessage::Create(const std::string& wordIds) {
  return CreateWith([&](JSONObject& r) { r.AddField("wordIds", wordIds); });
}

}  // namespace mallowfen::protocol
