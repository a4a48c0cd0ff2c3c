#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace refserver {

struct StoreProduct {
  std::string productId;
  std::string kind;  // "consumable" or "subscription"
  int price = 0;
  std::string title;
  std::string currency = "JPY";
};

// The desktop store's catalogue offered by this server.
std::vector<StoreProduct> DefaultStoreProducts();

// Everything the client needs to reach this server: the operator file.
struct OperatorSettings {
  std::string host = "127.0.0.1";
  int apiPort = 0;
  std::string caFile;
  std::string apiPassPhrase;
  std::string filePassPhrase;
  std::string iv;
  std::string matchKeyPrefix;
  std::string receiptKey;
  std::string supportMail = "support@velt36.invalid";
  std::string admobAppId = "ca-app-pub-0000000000000000~0000000000";
  std::string admobUnitId = "ca-app-pub-0000000000000000/0000000000";
  std::string corviAdsGameId = "1234567";
  std::vector<StoreProduct> storeProducts = DefaultStoreProducts();

  std::string BaseUrl() const;  // "https://127.0.0.1:<port>/"
  std::string LegalTextBase() const { return BaseUrl() + "text/"; }
  std::string AssetBase() const { return BaseUrl() + "assets/"; }
  std::string SnsPage() const { return BaseUrl() + "sns"; }
  // Where the client opens the Twitter web intent ("/intent/tweet?text=").
  std::string TwitterIntentBase() const { return BaseUrl().substr(0, BaseUrl().size() - 1); }

  nlohmann::json ToJson() const;
};

}  // namespace refserver
