/*
 * Checks how links come into the game and how it reaches out to the store page, the browser and
 * the vibrator. An invitation link goes into LaunchLinks, either set directly or forwarded over a
 * socket, and SchemeManager parses it, keeps the acceptable ids and gives them out once. The later
 * tests install recording platform services, call the game's own entry points and compare what was
 * recorded. Those services are shared and process-wide, so each test installs what it needs first
 * and replaces or removes it at the end.
 */
#include "services/scheme/SchemeManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "foundation/Utility.h"
#include "platform/LaunchLinks.h"
#include "platform/RecordingUrlOpener.h"
#include "platform/StorePage.h"
#include "platform/UrlOpener.h"
#include "platform/Vibrator.h"
#include "services/review/ReviewManager.h"
#include "services/vibration/VibrationManager.h"
#include "support/HeadlessApp.h"

namespace {

using scheme::SchemeManager;
using Map = std::map<std::string, std::string>;

// Pins the parser's rules for odd input: repeated keys, stray question marks, missing values and
// broken escapes.
TEST(SchemeQueryTest, ParseQueryString) {
  struct Case {
    const char* query;
    Map expected;
  };
  // A plus becomes a space while %2B becomes a real plus, so "+b%2Bc" reads " b+c". A repeated key
  // joins its values with a comma, which makes k=1&k=2 equal to k=1,2. Question marks are stripped
  // from the first key only, so "b?" keeps its own. A part without "=" is dropped, text after a
  // second "=" is ignored, and an invalid escape such as %zz stays as written.
  const std::vector<Case> cases = {
      {"?a=1&b=2", {{"a", "1"}, {"b", "2"}}},
      {"?name=%E3%81%82+b%2Bc", {{"name", "\xE3\x81\x82 b+c"}}},
      {"?k=1&k=2", {{"k", "1,2"}}},
      {"?k=1,2", {{"k", "1,2"}}},
      {"??a?=1&b?=2", {{"a", "1"}, {"b?", "2"}}},
      {"?flag&a=1", {{"a", "1"}}},
      {"?a=1=2", {{"a", "1"}}},
      {"?a=", {{"a", ""}}},
      {"?a=%zz", {{"a", "%zz"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(SchemeManager::ParseQueryString(c.query), c.expected);
  }
}

class SchemeManagerTest : public support::HeadlessApp {
 protected:
  void SetUp() override {
    auto l = std::make_unique<platform::LaunchLinks>();
    links = l.get();
    platform::LaunchLinks::Install(std::move(l));
    manager = &engine::SceneManager::CreateRoot("SchemeManager").AddComponent<SchemeManager>();
  }
  void TearDown() override {
    manager->node().DestroyImmediate();
    platform::LaunchLinks::Install(nullptr);
  }
  // Takes the pending ids as a pair. This consumes them, so a second call without a new link gives
  // two empty strings.
  std::pair<std::string, std::string> Take() {
    std::pair<std::string, std::string> out;
    manager->GetSchemeData(out.first, out.second);
    return out;
  }
  platform::LaunchLinks* links = nullptr;
  SchemeManager* manager = nullptr;
};

TEST_F(SchemeManagerTest, LaunchInvitationIsHandedOutOnce) {
  links->SetLaunchUrl(
      "https://127.0.0.1:4443/invite?inviteUserId=123456&inviteTransactionId=tx_9-A");
  EXPECT_EQ(Take(), std::make_pair(std::string("123456"), std::string("tx_9-A")));
  EXPECT_EQ(links->getUrl(), "") << "the launch link is cleared";
  EXPECT_EQ(Take(), std::make_pair(std::string(), std::string()));
}

// Each id is judged alone, and the link is cleared only if at least one id was accepted.
TEST_F(SchemeManagerTest, LinksThatCarryNoValidInvitationChangeNothing) {
  struct Case {
    std::string url;
    std::string userId, transactionId;
    bool cleared;
  };
  // 65 characters, too long to be accepted as an id.
  const std::string longId(65, 'a');
  // In the fifth row the user id decodes to "a b" and is refused, but the transaction id "ok"
  // still counts, so the link is cleared. Where nothing is accepted, the link stays in
  // LaunchLinks.
  const std::vector<Case> cases = {
      {"https://x.example/invite?inviteUserId=42", "42", "", true},
      {"https://x.example/invite?other=1", "", "", false},
      {"https://x.example/invite", "", "", false},
      {"not a url?inviteUserId=42", "", "", false},
      {"https://x.example/?inviteUserId=a%20b&inviteTransactionId=ok", "", "ok", true},
      {"https://x.example/?inviteUserId=%3Cscript%3E", "", "", false},
      {"https://x.example/?inviteUserId=" + longId, "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    links->SetLaunchUrl(c.url);
    auto got = Take();
    EXPECT_EQ(got.first, c.userId);
    EXPECT_EQ(got.second, c.transactionId);
    EXPECT_EQ(links->getUrl().empty(), c.cleared);
  }
  // The padding alone is 2,100 bytes. The last row above left its link in place, so an empty
  // result here also shows that an oversized link does not leave the older one behind.
  links->SetLaunchUrl("https://x.example/?inviteUserId=1&pad=" + std::string(2100, 'p'));
  EXPECT_EQ(links->getUrl(), "") << "links over 2048 bytes are not kept";
}

TEST_F(SchemeManagerTest, LinkForwardedByASecondStartReachesTheRunningGame) {
  std::random_device rd;
  // The random suffix keeps runs that share the temp directory from meeting on one socket.
  auto dir = std::filesystem::temp_directory_path() / ("links-" + std::to_string(rd()));
  auto socket = platform::LaunchLinks::SocketFor(dir);
  ASSERT_TRUE(links->Listen(socket));
  struct stat st {};
  ASSERT_EQ(stat(socket.parent_path().c_str(), &st), 0);
  // Only the owner may enter the socket's directory, so other users of the machine cannot reach
  // the socket.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  platform::LaunchLinks second;
  EXPECT_FALSE(second.Listen(socket)) << "the running game holds the socket";

  ASSERT_TRUE(platform::LaunchLinks::Forward(
      socket, "https://127.0.0.1/invite?inviteUserId=77&inviteTransactionId=88"));
  // The forwarded link arrives during some later frame, so up to 30 are stepped. schemeData is
  // read directly because GetSchemeData would take the ids out.
  for (int i = 0; i < 30 && manager->schemeData.userId.empty(); ++i)
    frames.Step();
  EXPECT_EQ(manager->schemeData.userId, "77");
  EXPECT_EQ(manager->schemeData.transactionId, "88");
  // The socket is closed before its directory is removed.
  links->Listen({});  // closes
  std::filesystem::remove_all(dir);
}

class ReviewTest : public support::HeadlessApp {};

// A review request counts once and opens the store page for the application identifier set just
// before.
TEST_F(ReviewTest, ReviewOpensTheStorePageOnly) {
  platform::StorePage::Install(std::make_unique<platform::StorePage>());
  mallowfen::Utility::SetApplicationIdentifier("jp.velt36.daifugo");
  auto& review = engine::SceneManager::CreateRoot("ReviewManager").AddComponent<ReviewManager>();
  review.RequestReview();
  EXPECT_EQ(review.requestCount(), 1);
  EXPECT_EQ(platform::StorePage::Shared().opened(), std::vector<std::string>{"jp.velt36.daifugo"});
  // Ids outside [A-Za-z0-9._]{1,150} are refused.
  EXPECT_FALSE(platform::StorePage::Shared().Open("market://details?id=a;rm -rf"));
  // An empty id and a link that is not a market one are refused too, while a slash after a valid
  // id is tolerated.
  EXPECT_FALSE(platform::StorePage::Shared().Open("market://details?id="));
  EXPECT_FALSE(platform::StorePage::Shared().Open("https://store.example/app"));
  EXPECT_TRUE(platform::StorePage::Shared().Open("market://details?id=jp.velt36.daifugo/"));
  platform::StorePage::Install(nullptr);
}

// OpenWeb chooses by scheme: market links go to the store page and web links to the opener.
TEST_F(ReviewTest, MarketLinksGivenToOpenWebGoToTheStorePageOthersToTheOpener) {
  platform::StorePage::Install(std::make_unique<platform::StorePage>());
  auto opener = std::make_unique<platform::RecordingUrlOpener>();
  platform::RecordingUrlOpener* urls = opener.get();
  platform::UrlOpener::Install(std::move(opener));
  mallowfen::Utility::SetApplicationIdentifier("jp.velt36.daifugo");
  mallowfen::Utility::OpenWeb("market://details?id=jp.velt36.other");
  // The argument has no effect: the page opened is that of the application identifier, which is
  // why it comes second in the list below.
  mallowfen::Utility::OpenReviewPage("ignored");
  mallowfen::Utility::OpenWeb("https://velt36.example/news");
  mallowfen::Utility::OpenWeb("market://search?q=x");
  EXPECT_EQ(platform::StorePage::Shared().opened(),
            (std::vector<std::string>{"jp.velt36.other", "jp.velt36.daifugo"}));
  // The market search link carries no id. It is counted as refused and does not fall through to
  // the URL opener.
  EXPECT_EQ(platform::StorePage::Shared().refused(), 1);
  EXPECT_EQ(urls->opened(), std::vector<std::string>{"https://velt36.example/news"});
  // A fresh recorder takes over for later tests, so urls must not be used after this.
  platform::UrlOpener::Install(std::make_unique<platform::RecordingUrlOpener>());
  platform::StorePage::Install(nullptr);
}

// Durations below 1,000 pass through unchanged, as 999 does, while 1,000 gives the default
// vibration. Short and Middle give 6 and 12, and Normal gives the default as well.
TEST(ReviewAndVibrationTest, VibrationStrengths) {
  platform::Vibrator::Install(std::make_unique<platform::Vibrator>());
  platform::Vibrator& v = platform::Vibrator::Shared();
  VibrationManager::Vibrate(int64_t{1000});
  VibrationManager::Vibrate(int64_t{999});
  VibrationManager::Vibrate(VibrationManager::Short);
  VibrationManager::Vibrate(VibrationManager::Middle);
  VibrationManager::Vibrate(VibrationManager::Normal);
  EXPECT_EQ(v.calls(), (std::vector<int64_t>{platform::Vibrator::kDefault, 999, 6, 12,
                                             platform::Vibrator::kDefault}));
  v.Clear();
  // Without a vibrator the call is dropped before anything is recorded.
  v.SetHasVibrator(false);
  VibrationManager::Vibrate(VibrationManager::Short);
  EXPECT_TRUE(v.calls().empty());
  platform::Vibrator::Install(nullptr);
}

}  // namespace
