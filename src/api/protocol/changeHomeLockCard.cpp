/*
 * Adds the card's 64-bit serial number behind the common keys; the value is not checked here.
 */
#include "api/protocol/changeHomeLockCard.h"

namespace mallowfen::protocol {

changeHomeLockCard::changeHomeLockCard() : Protocol("changeHomeLockCard") {}

bool changeHomeLockCard::Create(int64_t cardSerialNo) {
  return CreateWith([&](JSONObject& r) { r.AddField("cardSerialNo", cardSerialNo); });
}

}  // namespace mallowfen::protocol
