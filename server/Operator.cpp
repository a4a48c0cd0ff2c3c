/*
 * Supplies the built-in store catalogue and turns the operator settings into the JSON that tells a
 * client how to reach the server. The settings start out with that catalogue, and the addresses
 * are worked out from host and apiPort on each call, so the port must be set before ToJson runs.
 */
#include "Operator.h"

namespace refserver {

std::vector<StoreProduct> DefaultStoreProducts() {
  // The rows fill StoreProduct by position, so they must follow the order of its fields.
  return {
      {"velt36.heart.5", "consumable", 120, "ハート5個", "JPY"},
      {"velt36.heart.9", "consumable", 1000, "ハート9個", "JPY"},
      {"velt36.heart.10", "consumable", 1220, "ハート10個", "JPY"},
      {"velt36.heart.30", "consumable", 3000, "ハート30個", "JPY"},
      {"velt36.coin.1000", "consumable", 250, "コイン1000枚", "JPY"},
      {"velt36.coin.6000", "consumable", 1200, "コイン6000枚", "JPY"},
      {"velt36.coin.30000", "consumable", 5000, "コイン30000枚", "JPY"},
      {"velt36.ticket.exp3", "consumable", 360, "経験値アップチケット3枚", "JPY"},
      {"velt36.ticket.exp10", "consumable", 1000, "経験値アップチケット(大)10枚", "JPY"},
      {"velt36.gbt.watch", "consumable", 480, "GBTウオッチ", "JPY"},
      {"velt36.gbt.watch3", "consumable", 1220, "GBTウオッチ3個", "JPY"},
      {"velt36.pass.monthly", "subscription", 980, "VELT36パス", "JPY"},
  };
}

// The closing slash matters: the text, asset and SNS addresses append straight to it, and
// TwitterIntentBase cuts off exactly that last character.
std::string OperatorSettings::BaseUrl() const {
  return "https://" + host + ":" + std::to_string(apiPort) + "/";
}

nlohmann::json OperatorSettings::ToJson() const {
  // Starting from an explicit array keeps an empty catalogue as [] rather than null.
  nlohmann::json products = nlohmann::json::array();
  for (const auto& p : storeProducts) {
    products.push_back({{"productId", p.productId},
                        {"kind", p.kind},
                        {"price", p.price},
                        {"title", p.title},
                        {"currency", p.currency}});
  }
  // apiHost is the bare host and port, without the scheme that the derived addresses start with.
  return {{"apiHost", host + ":" + std::to_string(apiPort)},
          {"caFile", caFile},
          {"legalTextBase", LegalTextBase()},
          {"assetBase", AssetBase()},
          {"supportMail", supportMail},
          {"snsPage", SnsPage()},
          {"twitterIntentBase", TwitterIntentBase()},
          {"admobAppId", admobAppId},
          {"admobUnitId", admobUnitId},
          {"corviAdsGameId", corviAdsGameId},
          {"apiPassPhrase", apiPassPhrase},
          {"filePassPhrase", filePassPhrase},
          {"iv", iv},
          {"matchKeyPrefix", matchKeyPrefix},
          {"storeProducts", products},
          {"receiptKey", receiptKey}};
}

}  // namespace refserver
