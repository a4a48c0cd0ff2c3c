// Sharing a text: the length limit, the desktop's answer and the twitter
// intent's setting.
#include "platform/Share.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/OperatorConfig.h"
#include "platform/ScriptedShare.h"

namespace {

using platform::Share;

// Repeats a whole unit, which may be several bytes long, so `n` counts characters when the unit is
// one character. Zero or a negative `n` gives an empty string.
std::string Repeat(const std::string& unit, int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += unit;
  return s;
}

TEST(Share, ATextOverAThousandCharactersIsNotSharedAndTheDesktopHasNoApp) {
  platform::ScriptedShare share;
  // Two successes are queued although only one text fits the limit. If the longer text were passed
  // on to the app it would meet the second success, so an error proves it was stopped beforehand.
  share.Answer(Share::App::line, Share::Result::success);
  share.Answer(Share::App::line, Share::Result::success);
  std::optional<Share::Result> got;
  // The callback stores its answer in `got`, which is read straight after each call; these shares
  // answer before ShareText returns.
  auto take = [&](Share::Result r) { got = r; };
  // Characters are counted, not bytes: 1000 of a three-byte one fit.
  share.ShareText(Share::App::line, Repeat("あ", 1000), take);
  EXPECT_EQ(got, Share::Result::success);
  // One character over the limit, although its 1001 bytes are far fewer than the 3000 bytes
  // accepted just before.
  share.ShareText(Share::App::line, Repeat("a", 1001), take);
  EXPECT_EQ(got, Share::Result::error);
  // Only the accepted text was recorded; the refused one left no trace.
  EXPECT_EQ(share.shared().size(), 1u);
  // No answer was queued for this app, and the scripted share treats that as the app not being
  // there.
  share.ShareText(Share::App::twitter, "x", take);
  EXPECT_EQ(got, Share::Result::notAvailable);

  platform::DesktopShare desktop;
  desktop.ShareText(Share::App::line, "x", take);
  EXPECT_EQ(got, Share::Result::notAvailable);
}

TEST(Share, TheTwitterAddressIsOptionalButOnlyHttpOrHttps) {
  // This config also leaves out caFile, storeProducts and receiptKey, and the first Parse below
  // still succeeds, so those fields are optional as well.
  nlohmann::json config = {{"apiHost", "127.0.0.1:8443"},
                           {"legalTextBase", "https://127.0.0.1:8443/text/"},
                           {"assetBase", "https://127.0.0.1:8443/assets/"},
                           {"supportMail", "support@velt36.invalid"},
                           {"snsPage", "https://127.0.0.1:8443/sns"},
                           {"admobAppId", "a"},
                           {"admobUnitId", "u"},
                           {"corviAdsGameId", "1"},
                           {"apiPassPhrase", "api-pass-phrase-0123456789abcdefgh"},
                           {"filePassPhrase", "file-pass-phrase-0123456789abcdefg"},
                           {"iv", "0123456789abcdef"},
                           {"matchKeyPrefix", "zq"}};
  std::string error;
  auto c = platform::OperatorConfig::Parse(config.dump(), "op.json", "/", &error);
  ASSERT_TRUE(c) << error;
  EXPECT_TRUE(c->twitterIntentBase.empty());
  config["twitterIntentBase"] = "https://127.0.0.1:8443";
  c = platform::OperatorConfig::Parse(config.dump(), "op.json", "/", &error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->twitterIntentBase, "https://127.0.0.1:8443");
  // A well-formed address with another scheme is refused as a whole config error, not dropped as
  // if the optional field were absent, and the message names the field.
  config["twitterIntentBase"] = "javascript:alert(1)";
  EXPECT_FALSE(platform::OperatorConfig::Parse(config.dump(), "op.json", "/", &error));
  EXPECT_NE(error.find("twitterIntentBase"), std::string::npos);
}

}  // namespace
