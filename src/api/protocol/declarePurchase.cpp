/*
 * Announces a purchase by shop, goods and country, and keeps the transaction id from the reply.
 */
#include "api/protocol/declarePurchase.h"

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

declarePurchase::declarePurchase() : Protocol("declarePurchase") {}

bool declarePurchase::Create(int shopType, int goodsId, int countryType) {
  return CreateWith([&](JSONObject& r) {
    r.AddField("shopType", shopType);
    r.AddField("goodsId", goodsId);
    r.AddField("countryType", countryType);
  });
}

bool declarePurchase::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    // Read with Long because the id is 64 bits wide, as cancelPurchase::Create takes it; Int could
    // cut it off.
    purchaseTransactionId = Long(j, "purchaseTransactionId");
  });
}

}  // namespace mallowfen::protocol
