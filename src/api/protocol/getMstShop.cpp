/*
 * Requests the shop's goods for a country type, then reads two affiliate addresses and the goods
 * lists.
 */
#include "api/protocol/getMstShop.h"

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

getMstShop::getMstShop() : Protocol("getMstShop") {}

bool getMstShop::Create(int countryType) {
  return CreateWith([&](JSONObject& r) { r.AddField("countryType", countryType); });
}

bool getMstShop::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    // Cleared first, so a key without a value leaves an empty string, not the address from an
    // earlier reply.
    affiliateBannerUrl = "";
    affiliateUrl = "";
    if (read::HasValue(j, "affiliateBannerUrl")) affiliateBannerUrl = Str(j, "affiliateBannerUrl");
    if (read::HasValue(j, "affiliateUrl")) affiliateUrl = Str(j, "affiliateUrl");
    ReadShopLists(j);
  });
}

}  // namespace mallowfen::protocol
