/*
 * Adds the 64-bit purchase transaction id, the key that the declarePurchase reply delivers, behind
 * the common keys.
 */
#include "api/protocol/cancelPurchase.h"

namespace mallowfen::protocol {

cancelPurchase::cancelPurchase() : Protocol("cancelPurchase") {}

bool cancelPurchase::Create(int64_t purchaseTransactionId) {
  return CreateWith(
      [&](JSONObject& r) { r.AddField("purchaseTransactionId", purchaseTransactionId); });
}

}  // namespace mallowfen::protocol
