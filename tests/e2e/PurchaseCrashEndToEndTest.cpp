// A purchase whose game is killed between the store's report and the
// server's `purchase` reply: the game runs as its own process (a scenario),
// is killed by its PID once the server has the receipt, and is started again
// on the same data folder. Its login carries the saved receipt, which the
// server credits exactly once; the pending file ends empty and the store
// holds nothing unconfirmed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/model/androidSavePurchase.h"
#include "e2e/GameProcess.h"
#include "e2e/RefServerProcess.h"
#include "foundation/Utility.h"
#include "platform/OperatorConfig.h"

namespace {

// The generator's packages, so the start-up update has a version list to
// compare (the scripts decline its question).
std::vector<std::string> ServedPackages() {
#ifdef ASSETS_GENERATED_DIR
  return {"--assets", std::string(ASSETS_GENERATED_DIR) + "/packages"};
#else
  return {};
#endif
}
namespace fs = std::filesystem;

#if defined(REFSERVER_PATH) && defined(DAIFUGO_PATH)

using e2e::Spawn;
using e2e::WaitFor;

class PurchaseCrash : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    std::random_device rd;
    root = fs::temp_directory_path() / ("purchase-crash-" + std::to_string(rd()));
    fs::create_directories(root);
    std::string error;
    ASSERT_TRUE(server.Start(REFSERVER_PATH, root / "server", &error, ServedPackages())) << error;
  }
  void TearDown() override {
    server.Stop();
    platform::OperatorConfig::Install(platform::OperatorConfig{});
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  fs::path Scenario(const std::string& name, const std::string& text) {
    fs::path file = root / (name + ".scn");
    std::ofstream(file) << text;
    return file;
  }
  pid_t Game(const fs::path& scenario) {
    return Spawn({DAIFUGO_PATH, "--headless", "--script", scenario.string(), "--operator",
                  server.operatorFile().string(), "--admin",
                  server.operatorFile().string() + ".admin.json", "--data-dir",
                  (root / "game").string()});
  }
  nlohmann::json Purchases() {
    // The one player of this server.
    return nlohmann::json::parse(server.Admin("GET", "purchases?userId=" + std::to_string(userId)),
                                 nullptr, false);
  }
  int Credited() {
    nlohmann::json p = Purchases();
    return p.is_object() ? p.value("credited", -1) : -1;
  }

  fs::path root;
  e2e::RefServerProcess server;
  long long userId = 0;
};

// The first start: consent, name, favourite member, prologue and the first
// draw; the download question declined.
constexpr const char* kFirstLogIn = R"(wait scene menu within 5s
tap Canvas/Panels/Title/title_btn_group/btnTouch
wait node Canvas/MenuPopup/Riyoukiyaku/termsViewConsent within 20s
frames 2
tap Canvas/MenuPopup/Riyoukiyaku/btnConsent
wait node Canvas/MenuPopup/PrivacyPolicy/termsViewConsent within 20s
frames 2
tap Canvas/MenuPopup/PrivacyPolicy/btnConsent
type Canvas/MenuPopup/PlayerNameInput/input "プレイヤー"
tap Canvas/MenuPopup/PlayerNameInput/btnOk
wait node Canvas/MenuPopup/DialogDownLoadComf within 30s
frames 2
tap Canvas/MenuPopup/DialogDownLoadComf/btnCancel
wait node Canvas/MenuPopup/OshimenSelect/btnSelect within 120s
frames 2
tap Canvas/MenuPopup/OshimenSelect/content/item0/OshimenItemGroup/itemParent/item0/OshimenItem/btnTile
wait interactable Canvas/MenuPopup/OshimenSelect/btnSelect
tap Canvas/MenuPopup/OshimenSelect/btnSelect
wait interactable Canvas/MenuPopup/Prologue/btn_start within 40s
tap Canvas/MenuPopup/Prologue/btn_start
wait scene gacha within 30s
tap Canvas/Gacha/btnExit
wait scene menu within 10s
wait node Canvas/Panels/Home within 30s
frames 10
)";
// A later start: the login only, the download question declined again.
// Waits on the games poll every 50 ms up to this many times (4 minutes): a
// guard against a hang, not a limit on speed.
constexpr int kHangGuardSteps = 4800;

constexpr const char* kLogIn = R"(wait scene menu within 5s
tap Canvas/Panels/Title/title_btn_group/btnTouch
wait node Canvas/MenuPopup/DialogDownLoadComf within 30s
frames 2
tap Canvas/MenuPopup/DialogDownLoadComf/btnCancel
wait node Canvas/Panels/Home within 30s
frames 10
)";

TEST_P(PurchaseCrash, KilledBeforeTheReplyIsCreditedOnceAfterTheRestart) {
  const std::string fault = GetParam();
  fs::path first =
      Scenario("first", std::string(kFirstLogIn) +
                            "server script declarePurchase {\"reply\": {\"purchaseTransactionId\": "
                            "900001}, \"replace\": true}\n"
                            "server script purchase {\"fault\": \"" +
                            fault +
                            "\", \"delayMs\": 3000}\n"
                            "store answer buy\n"
                            "purchase 1 101 velt36.heart.5\n"
                            "expect purchase SUCCESS within 120s\n");
  pid_t game = Game(first);
  // Killed as soon as the server has the receipt.
  bool sent = false;
  bool ended = false;
  int status = 0;
  for (int i = 0; i < kHangGuardSteps && !sent && !ended; ++i) {
    sent = !server.Requests("purchase").empty();
    ended = waitpid(game, &status, WNOHANG) == game;
    if (!sent && !ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!ended) {
    kill(game, SIGKILL);
    WaitFor(game);
  }
  ASSERT_TRUE(sent) << "the first run never sent its receipt";
  auto logins = server.Requests("login");
  ASSERT_FALSE(logins.empty());
  auto declares = server.Requests("declarePurchase");
  ASSERT_EQ(declares.size(), 1u);

  // The delayed reply's command still runs at the server; the reset one not.
  std::this_thread::sleep_for(std::chrono::milliseconds(fault == std::string("delay") ? 3500 : 0));

  fs::path second = Scenario("second", std::string(kLogIn) + "frames 30\n");
  ASSERT_EQ(WaitFor(Game(second)), 0);

  // The player's id, from the server's own rows of the last login.
  for (const auto& r : server.Requests("login")) {
    const auto& request = r["request"];
    if (request.contains("userId") && request["userId"].is_number())
      userId = request["userId"].get<long long>();
  }
  ASSERT_GT(userId, 0);
  EXPECT_EQ(Credited(), 1);
  auto last = server.Requests("login").back()["request"]["androidPurchaseList"];
  EXPECT_EQ(last.size(), 1u) << "the restarted login carries the saved receipt";

  // The pending file is empty and the store holds nothing unconfirmed.
  platform::OperatorConfig::Install(server.config());
  mallowfen::Utility::SetPersistentDataPath((root / "game" / "velt36-daifugo").string());
  androidSavePurchaseList list;
  auto text = list.LoadPurchaseList();
  ASSERT_TRUE(text);
  auto parsed = androidSavePurchaseList::FromJson(*text);
  ASSERT_TRUE(parsed);
  EXPECT_TRUE(parsed->androidSavePurchases.empty());
  std::ifstream storeFile(root / "game" / "velt36-daifugo" / "store" / "purchases.json");
  nlohmann::json held = nlohmann::json::parse(storeFile, nullptr, false);
  ASSERT_TRUE(held.is_object());
  for (const auto& h : held["purchases"])
    EXPECT_TRUE(h.value("confirmed", false)) << "an unconfirmed purchase is left";

  // A further start credits nothing more.
  fs::path third = Scenario("third", std::string(kLogIn));
  ASSERT_EQ(WaitFor(Game(third)), 0);
  EXPECT_EQ(Credited(), 1);
}

// The same road from the shop tab: the bracket chosen, a heart row tapped,
// the store's dialog answered; killed once the server has the receipt.
TEST_P(PurchaseCrash, BoughtThroughTheShopRowIsCreditedOnceAfterTheRestart) {
  const std::string fault = GetParam();
  fs::path first = Scenario(
      "first", std::string(kFirstLogIn) +
                   "tap Canvas/Common_footer/tab3\n"
                   "wait node Canvas/MenuPopup/AgeConfirmationSelect/btnOver within 10s\n"
                   "tap Canvas/MenuPopup/AgeConfirmationSelect/btnOver\n"
                   "wait node Canvas/MenuPopup/AgeConfirmation/btnYes within 5s\n"
                   "tap Canvas/MenuPopup/AgeConfirmation/btnYes\n"
                   "wait node Canvas/Panels/Shop/scroll/content/groupHeart/grid/item0 within 30s\n"
                   "frames 30\n"
                   "drag Canvas/Panels/Shop/scroll 0 400\n"
                   "frames 120\n"
                   "server script purchase {\"fault\": \"" +
                   fault +
                   "\", \"delayMs\": 3000}\n"
                   "store answer buy\n"
                   "tap Canvas/Panels/Shop/scroll/content/groupHeart/grid/item0/btnBuy\n"
                   "wait text Canvas/Common_header/btnHeart/txtHeartItem \"8\" within 120s\n");
  pid_t game = Game(first);
  bool sent = false;
  bool ended = false;
  int status = 0;
  for (int i = 0; i < kHangGuardSteps && !sent && !ended; ++i) {
    sent = !server.Requests("purchase").empty();
    ended = waitpid(game, &status, WNOHANG) == game;
    if (!sent && !ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!ended) {
    kill(game, SIGKILL);
    WaitFor(game);
  }
  ASSERT_TRUE(sent) << "the first run never sent its receipt";
  auto declares = server.Requests("declarePurchase");
  ASSERT_EQ(declares.size(), 1u);
  EXPECT_EQ(declares[0]["request"].value("goodsId", 0), 101);
  std::this_thread::sleep_for(std::chrono::milliseconds(fault == std::string("delay") ? 3500 : 0));

  fs::path second = Scenario("second", std::string(kLogIn) + "frames 30\n");
  ASSERT_EQ(WaitFor(Game(second)), 0);
  for (const auto& r : server.Requests("login")) {
    const auto& request = r["request"];
    if (request.contains("userId") && request["userId"].is_number())
      userId = request["userId"].get<long long>();
  }
  ASSERT_GT(userId, 0);
  EXPECT_EQ(Credited(), 1);
  auto last = server.Requests("login").back()["request"]["androidPurchaseList"];
  EXPECT_EQ(last.size(), 1u) << "the restarted login carries the saved receipt";
  // The pack's five heart items, once: the three of a new player and five.
  fs::path third = Scenario("third", std::string(kLogIn) +
                                         "expect text Canvas/Common_header/btnHeart/txtHeartItem "
                                         "\"8\"\n");
  ASSERT_EQ(WaitFor(Game(third)), 0);
  EXPECT_EQ(Credited(), 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, PurchaseCrash, ::testing::Values("delay", "reset"));

// The store has taken the money but its report never reached the game when
// the game was killed: the restarted game saves the report it gets after the
// store's start, and the login after that credits it once.
TEST_F(PurchaseCrash, PaidButNeverReportedIsSavedAfterTheRestartAndCreditedOnce) {
  fs::path first =
      Scenario("first", std::string(kFirstLogIn) +
                            "server script declarePurchase {\"reply\": {\"purchaseTransactionId\": "
                            "900002}, \"replace\": true}\n"
                            "store answer buy\n"
                            "store pause\n"
                            "purchase 1 101 velt36.heart.5\n"
                            "expect purchase SUCCESS within 120s\n");
  pid_t game = Game(first);
  const fs::path storeFile = root / "game" / "velt36-daifugo" / "store" / "purchases.json";
  auto held = [&] {
    std::ifstream in(storeFile);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    return j.is_object() && j.contains("purchases") && j["purchases"].is_array()
               ? static_cast<int>(j["purchases"].size())
               : 0;
  };
  // The first start's whole chain runs before the purchase: on a loaded
  // machine that can take minutes, so the wait ends only when the store has
  // it, the game has ended, or after a generous hang guard.
  bool paid = false;
  bool ended = false;
  int status = 0;
  for (int i = 0; i < kHangGuardSteps && !paid && !ended; ++i) {
    paid = held() == 1;
    ended = !paid && waitpid(game, &status, WNOHANG) == game;
    if (!paid && !ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!ended) {
    kill(game, SIGKILL);
    WaitFor(game);
  }
  ASSERT_TRUE(paid) << "the store never took the purchase";
  ASSERT_TRUE(server.Requests("purchase").empty());

  // The restart: its login goes out before the store reports; the report
  // is saved and waits for the next login.
  ASSERT_EQ(WaitFor(Game(Scenario("second", std::string(kLogIn) + "frames 30\n"))), 0);
  for (const auto& r : server.Requests("login"))
    if (r["request"].contains("userId")) userId = r["request"]["userId"].get<long long>();
  ASSERT_GT(userId, 0);
  EXPECT_EQ(Credited(), 0);
  platform::OperatorConfig::Install(server.config());
  mallowfen::Utility::SetPersistentDataPath((root / "game" / "velt36-daifugo").string());
  auto pending = [] {
    androidSavePurchaseList list;
    auto text = list.LoadPurchaseList();
    auto parsed = text ? androidSavePurchaseList::FromJson(*text) : nullptr;
    return parsed ? static_cast<int>(parsed->androidSavePurchases.size()) : -1;
  };
  EXPECT_EQ(pending(), 1);

  ASSERT_EQ(WaitFor(Game(Scenario("third", std::string(kLogIn) + "frames 30\n"))), 0);
  EXPECT_EQ(Credited(), 1);
  EXPECT_EQ(pending(), 0);
  EXPECT_EQ(held(), 0) << "the credited purchase is confirmed at the store";
  ASSERT_EQ(WaitFor(Game(Scenario("fourth", std::string(kLogIn)))), 0);
  EXPECT_EQ(Credited(), 1);
}

#endif

}  // namespace
