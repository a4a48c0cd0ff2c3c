/*
 * Checks how the operator's JSON settings are parsed, loaded from disk and located. Most tests
 * start from the complete object built by ValidConfig, change one field and send it through
 * ParseJson, while the Load tests write real files into a TempDir. A refusal comes back as an
 * empty optional plus a message in the `error` string, and the tests examine that message as
 * closely as the result. The lookup test works on environment variables, which the whole process
 * shares, so it clears them as it goes.
 */
#include "platform/OperatorConfig.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using platform::OperatorConfig;
using platform::StoreProduct;
using platform_test::TempDir;

const char* kApiPass = "api-pass-phrase-0123456789abcdefgh";
const char* kFilePass = "file-pass-phrase-0123456789abcdefg";

// Builds a new object on each call, so a test can erase or overwrite a field without touching what
// another test sees. All values must be acceptable to Parse together; otherwise the tests that
// spoil a single field would fail for an unrelated reason.
json ValidConfig() {
  return json{
      {"apiHost", "127.0.0.1:8443"},
      {"caFile", "/abs/path/ca.pem"},
      {"legalTextBase", "https://127.0.0.1:8443/text/"},
      {"assetBase", "https://127.0.0.1:8443/assets/"},
      {"supportMail", "support@velt36.invalid"},
      {"snsPage", "https://127.0.0.1:8443/sns"},
      {"admobAppId", "app-id"},
      {"admobUnitId", "unit-id"},
      {"corviAdsGameId", "1234567"},
      {"apiPassPhrase", kApiPass},
      {"filePassPhrase", kFilePass},
      {"iv", "0123456789abcdef"},
      {"matchKeyPrefix", "zq"},
      {"storeProducts", json::array({{{"productId", "heart10"},
                                      {"kind", "consumable"},
                                      {"price", 120},
                                      {"title", "Hearts"},
                                      {"currency", "JPY"}},
                                     {{"productId", "monthly"},
                                      {"kind", "subscription"},
                                      {"price", 480},
                                      {"title", "Pass"},
                                      {"currency", "JPY"}}})},
      {"receiptKey", "receipt-secret"},
  };
}

// Parse gets the text directly, so no file is read here. "operator.json" is the name expected in
// error messages, and "/base" is the folder that a relative path in the settings is joined to.
std::optional<OperatorConfig> ParseJson(const json& j, std::string* error) {
  return OperatorConfig::Parse(j.dump(), "operator.json", "/base", error);
}

TEST(OperatorConfig, ReadsEveryField) {
  TempDir tmp;
  fs::path file = tmp / "operator.json";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before Load reads it.
  std::ofstream(file) << ValidConfig().dump(2);
  std::string error;
  auto c = OperatorConfig::Load(file, &error);
  // An ASSERT stops the test here, because the lines below dereference `c`; the message Load left
  // is printed with the failure.
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->apiHost, "127.0.0.1:8443");
  EXPECT_EQ(c->caFile, fs::path("/abs/path/ca.pem"));
  EXPECT_EQ(c->assetBase, "https://127.0.0.1:8443/assets/");
  EXPECT_EQ(c->supportMail, "support@velt36.invalid");
  EXPECT_EQ(c->corviAdsGameId, "1234567");
  // The secret fields are not plain strings: their text comes out only through an explicit Reveal
  // call.
  EXPECT_EQ(c->apiPassPhrase.Reveal(), kApiPass);
  EXPECT_EQ(c->filePassPhrase.Reveal(), kFilePass);
  EXPECT_EQ(c->iv.Reveal(), "0123456789abcdef");
  EXPECT_EQ(c->matchKeyPrefix.Reveal(), "zq");
  EXPECT_EQ(c->receiptKey.Reveal(), "receipt-secret");
  ASSERT_EQ(c->storeProducts.size(), 2u);
  EXPECT_EQ(c->storeProducts[1].productId, "monthly");
  EXPECT_EQ(c->storeProducts[1].kind, StoreProduct::Kind::Subscription);
  EXPECT_EQ(c->storeProducts[0].price, 120);
}

TEST(OperatorConfig, CaFileIsOptionalAndRelativeToTheFile) {
  json j = ValidConfig();
  j.erase("caFile");
  std::string error;
  auto c = ParseJson(j, &error);
  ASSERT_TRUE(c) << error;
  EXPECT_TRUE(c->caFile.empty());
  // Joined to the "/base" folder that ParseJson passes, this gives "/base/ca.pem". The absolute
  // path in ReadsEveryField comes through unchanged.
  j["caFile"] = "ca.pem";
  c = ParseJson(j, &error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->caFile, fs::path("/base/ca.pem"));
}

TEST(OperatorConfig, ErrorsNameTheFieldAndNeverTheValue) {
  struct Case {
    const char* field;
    json value;  // null: the field is removed
  };
  // Each row spoils one field of a valid config. "short-secret-iv" has 15 characters where the
  // valid value has 16, and "abc" has three where the valid prefix has two. The value 12 is a
  // number where text is expected, and the asset address has a file scheme.
  const Case cases[] = {
      {"apiHost", nullptr},
      {"apiHost", "https://host/path"},
      {"apiPassPhrase", nullptr},
      {"apiPassPhrase", 12},
      {"filePassPhrase", ""},
      {"iv", "short-secret-iv"},
      {"matchKeyPrefix", "abc"},
      {"assetBase", "file:///etc/"},
      {"supportMail", "support@velt36.invalid?cc=x"},
      {"storeProducts", "not-a-list"},
  };
  for (const Case& c : cases) {
    json j = ValidConfig();
    // Null serves as the marker for removal, so these rows test a missing field and not a JSON
    // null.
    if (c.value.is_null()) {
      j.erase(c.field);
    } else {
      j[c.field] = c.value;
    }
    std::string error;
    EXPECT_FALSE(ParseJson(j, &error)) << c.field;
    EXPECT_NE(error.find("operator.json"), std::string::npos) << error;
    // Searching with the quotes included keeps a short name such as iv from matching inside some
    // longer word of the message.
    EXPECT_NE(error.find(std::string("\"") + c.field + "\""), std::string::npos) << error;
    // Only non-empty strings can be looked for: find("") returns position 0 in any message, so the
    // empty passphrase would fail this check whatever the message said. Numbers and removed fields
    // have no text to leak.
    if (c.value.is_string() && !c.value.get<std::string>().empty()) {
      EXPECT_EQ(error.find(c.value.get<std::string>()), std::string::npos) << error;
    }
  }
}

TEST(OperatorConfig, BadProductNamesItsPlace) {
  json j = ValidConfig();
  // The price turns from the number 480 into a string. It belongs to the second product, so the
  // message has to carry the zero-based index 1.
  j["storeProducts"][1]["price"] = "480";
  std::string error;
  EXPECT_FALSE(ParseJson(j, &error));
  EXPECT_NE(error.find("\"storeProducts[1].price\""), std::string::npos) << error;
  // Starting again from a valid object leaves the bad kind as the only error, so the earlier price
  // cannot be what is reported.
  j = ValidConfig();
  j["storeProducts"][0]["kind"] = "lifetime";
  EXPECT_FALSE(ParseJson(j, &error));
  EXPECT_NE(error.find("\"storeProducts[0].kind\""), std::string::npos) << error;
}

TEST(OperatorConfig, MissingOrMalformedFileIsNamed) {
  TempDir tmp;
  std::string error;
  EXPECT_FALSE(OperatorConfig::Load(tmp / "nope.json", &error));
  EXPECT_NE(error.find("nope.json"), std::string::npos);
  fs::path bad = tmp / "bad.json";
  // The text stops after the colon, so the file exists and can be read but fails as JSON. That
  // separates this case from the missing file above.
  std::ofstream(bad) << "{\"apiHost\": ";
  EXPECT_FALSE(OperatorConfig::Load(bad, &error));
  EXPECT_NE(error.find("bad.json"), std::string::npos);
  EXPECT_NE(error.find("not valid JSON"), std::string::npos);
}

TEST(OperatorConfig, LocateOrder) {
  // Both variables are set from the start, so every lookup has lower-ranking candidates to pass
  // over: the flag wins over DAIFUGO_OPERATOR, which wins over the XDG folder.
  setenv("DAIFUGO_OPERATOR", "/env/op.json", 1);
  setenv("XDG_CONFIG_HOME", "/xdg", 1);
  std::string_view withFlag[] = {"daifugo", "--operator", "/flag/op.json"};
  EXPECT_EQ(OperatorConfig::Locate(withFlag), fs::path("/flag/op.json"));
  std::string_view none[] = {"daifugo"};
  EXPECT_EQ(OperatorConfig::Locate(none), fs::path("/env/op.json"));
  // With this variable gone the XDG folder is next in line, and there the app folder and file name
  // are appended. The two higher-ranking sources give the full file path themselves.
  unsetenv("DAIFUGO_OPERATOR");
  EXPECT_EQ(OperatorConfig::Locate(none), fs::path("/xdg/velt36-daifugo/operator.json"));
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
