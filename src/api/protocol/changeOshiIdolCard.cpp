/*
 * Adds the card's 64-bit serial number, not its card id, behind the common keys.
 */
#include "api/protocol/changeOshiIdolCard.h"

namespace mallowfen::protocol {

changeOshiIdolCard::changeOshiIdolCard() : Protocol("changeOshiIdolCard") {}

bool changeOshiIdolCard::Create(int64_t cardSerialNo) {
  return CreateWith([&](JSONObject& r) { r.AddField("cardSerialNo", cardSerialNo); });
}

}  // namespace mallowfen::protocol
