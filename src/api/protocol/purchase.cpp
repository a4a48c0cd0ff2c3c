/*
 * Sends a store purchase for delivery and reads the store's result and the shop lists from the
 * reply. Create accepts a receipt for either platform, and Parse fills the result whose key has a
 * value.
 */
#include "api/protocol/purchase.h"

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

purchase::purchase() : Protocol("purchase") {}

bool purchase::Create(bool isRestore, const std::shared_ptr<iosPurchase>& ios,
                      const std::shared_ptr<androidPurchase>& android) {
  return CreateWith([&](JSONObject& r) {
    r.AddField("isRestore", isRestore);
    // A null receipt leaves its key out of the request, so an Android purchase passes null for ios
    // and sends just "androidPurchase".
    if (ios) r.AddField("iosPurchase", ios->CreateJSON());
    if (android) r.AddField("androidPurchase", android->CreateJSON());
  });
}

bool purchase::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    // Without a value the result pointer is left as it was, which is null on a new object.
    if (read::HasValue(j, "distIosPurchaseResult")) {
      JSONObjectPtr v = j->GetField("distIosPurchaseResult");
      distIosPurchaseResult = std::make_shared<DistIosPurchaseResult>();
      distIosPurchaseResult->receipt = Str(v, "receipt");
      distIosPurchaseResult->status = Int(v, "status");
    }
    if (read::HasValue(j, "distAndroidPurchaseResult")) {
      JSONObjectPtr v = j->GetField("distAndroidPurchaseResult");
      distAndroidPurchaseResult = std::make_shared<DistAndroidPurchaseResult>();
      distAndroidPurchaseResult->signature = Str(v, "signature");
      distAndroidPurchaseResult->status = Int(v, "status");
    }
    // The shop lists come from the ShopListsReply base and are read whether or not a purchase
    // result was present.
    ReadShopLists(j);
  });
}

}  // namespace mallowfen::protocol
