#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Secret.h"

namespace platform {

// One product of the desktop store's catalogue.
struct StoreProduct {
  enum class Kind { Consumable, Subscription };
  std::string productId;
  Kind kind = Kind::Consumable;
  int price = 0;
  std::string title;
  std::string currency;
};

// The operator's endpoints and secrets, read once at start from a JSON file:
// {"apiHost": "host[:port]", "caFile": "/abs/ca.pem" (optional),
//  "legalTextBase", "assetBase", "supportMail", "snsPage",
//  "twitterIntentBase" (optional), "admobAppId",
//  "admobUnitId", "corviAdsGameId", "apiPassPhrase", "filePassPhrase", "iv",
//  "matchKeyPrefix", "storeProducts": [{"productId", "kind":
//  "consumable"|"subscription", "price": int, "title", "currency"}] (optional),
//  "receiptKey" (optional)}.
// Secrets are `Secret`s; messages about the file name the file and the field,
// never a value.
class OperatorConfig {
 public:
  std::string apiHost;           // host or host:port, no scheme
  std::filesystem::path caFile;  // extra CA certificates; empty: system CAs only
  std::string legalTextBase;     // http(s) address
  std::string assetBase;         // http(s) address
  std::string supportMail;       // a mail address
  std::string snsPage;           // http(s) address
  // The Twitter service's web address, before "/intent/tweet?text=";
  // empty: no intent is opened.
  std::string twitterIntentBase;
  std::string admobAppId;
  std::string admobUnitId;
  std::string corviAdsGameId;
  Secret apiPassPhrase;
  Secret filePassPhrase;
  Secret iv;              // 16 characters
  Secret matchKeyPrefix;  // 2 ASCII characters
  std::vector<StoreProduct> storeProducts;
  Secret receiptKey;

  // The file to read: the value after "--operator" in the arguments, else
  // $DAIFUGO_OPERATOR, else $XDG_CONFIG_HOME/velt36-daifugo/operator.json
  // (~/.config when XDG_CONFIG_HOME is unset).
  static std::filesystem::path Locate(std::span<const std::string_view> args);
  // True when the arguments or $DAIFUGO_OPERATOR name the file: a file the
  // user named has to exist, only the default place may be empty.
  static bool IsNamed(std::span<const std::string_view> args);

  // Reads and checks the file. None with a message naming the file and, for
  // a bad or missing entry, the field.
  static std::optional<OperatorConfig> Load(const std::filesystem::path& file, std::string* error);
  // The same for text already read (tests); `name` stands for the file in messages.
  static std::optional<OperatorConfig> Parse(std::string_view text, std::string_view name,
                                             const std::filesystem::path& baseDir,
                                             std::string* error);

  // The configuration the game was started with; `Install` sets it once at start.
  static const OperatorConfig* Current();
  static void Install(OperatorConfig config);
  // A copy of one secret of the installed configuration, taken under its
  // lock (safe on a worker); empty when none is installed. Every user of a
  // pass phrase, the IV or the match-key prefix reads it here at the moment
  // of use, so installing another configuration (tests) reaches them all.
  static Secret Read(Secret OperatorConfig::*field);
};

}  // namespace platform
