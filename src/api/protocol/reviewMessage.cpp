/*
 * Sends a like for the message with the given id.
 */
#include "api/protocol/reviewMessage.h"

namespace mallowfen::protocol {

reviewMessage::reviewMessage() : Protocol("reviewMessage") {}

bool reviewMessage::Create(int messageId) {
  return CreateWith([&](JSONObject& r) { r.AddField("messageId", messageId); });
}

}  // namespace mallowfen::protocol
