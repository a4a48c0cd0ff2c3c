/*
 * Checks the purchase flow of the desktop store through ScriptedStore, whose answers a test can
 * queue. The fixture installs a process-wide OperatorConfig holding products and a receipt key,
 * and gives each test its own folder for the purchases file. A test calls Initialize with a
 * catalogue and a Listener, then Drain polls the store until its queued work has reached the
 * listener. Building a second store on the same folder plays the part of an app restart, which
 * shows what was written to disk.
 */
#include "platform/Store.h"

#include <gtest/gtest.h>
#include <openssl/hmac.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::DesktopStore;
using platform::ScriptedStore;
using platform::StoreAnswer;
using platform::StoreItem;
using platform::StorePurchaseFailure;
using Kind = platform::StoreProduct::Kind;

// The fixture installs this key for the store and the test signs with it again, so both signatures
// come from the same secret.
constexpr const char* kKey = "receipt-key-for-the-store-test";

// Recomputes a signature independently of the store. SHA-256 gives 32 bytes, which become 64
// lowercase hex digits.
std::string HexHmac(const std::string& key, const std::string& data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(data.data()), data.size(), out, &n);
  std::string hex;
  // Room for the two digits of one byte and the terminating zero that snprintf writes.
  char b[3];
  for (unsigned i = 0; i < n; ++i) {
    std::snprintf(b, sizeof b, "%02x", out[i]);
    hex += b;
  }
  return hex;
}

// Records each callback so that a test can count them after polling. `answer` is what the store
// gets back for a reported purchase: Pending leaves it open until ConfirmPendingPurchase, while
// Complete settles it at once.
struct Listener : platform::StoreListener {
  int started = 0;
  int startFailed = 0;
  std::vector<StoreItem> reported;
  std::vector<StorePurchaseFailure> failures;
  StoreAnswer answer = StoreAnswer::Pending;
  void OnInitialized() override { ++started; }
  void OnInitializeFailed(platform::StoreStartFailure) override { ++startFailed; }
  // Both failure overloads feed one counter, so a test need not know which of them the store
  // calls.
  void OnInitializeFailed(platform::StoreStartFailure, const std::string&) override {
    ++startFailed;
  }
  StoreAnswer ProcessPurchase(const StoreItem& item) override {
    reported.push_back(item);
    return answer;
  }
  void OnPurchaseFailed(const StoreItem&, StorePurchaseFailure reason) override {
    failures.push_back(reason);
  }
};

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    // The random parent keeps separate runs apart. Neither folder is created here, so the store
    // has to make its own, and the permission check below relies on that.
    folder = std::filesystem::temp_directory_path() / ("store-" + std::to_string(rd())) / "store";
    UseKey(kKey);
  }
  void TearDown() override {
    // Passing an error code keeps remove_all from throwing when the folder was never made.
    std::error_code ec;
    std::filesystem::remove_all(folder.parent_path(), ec);
    // The config is global, so an empty one is put back to keep this test's products and key from
    // reaching the next test.
    platform::OperatorConfig::Install(platform::OperatorConfig{});
  }
  // Replaces the entire installed config, not just the key. It must run before the store is
  // initialized, as the test with an empty key does.
  static void UseKey(const std::string& key) {
    platform::OperatorConfig config;
    config.storeProducts = {{"coin.1000", Kind::Consumable, 250, "コイン1000枚", "JPY"},
                            {"pass.monthly", Kind::Subscription, 980, "パス", "JPY"}};
    config.receiptKey = platform::Secret(key);
    platform::OperatorConfig::Install(config);
  }
  // Ids and kinds have to agree with the products installed by UseKey, which add the price, title
  // and currency.
  static std::vector<platform::StoreProductDefinition> Catalogue() {
    return {{"coin.1000", Kind::Consumable}, {"pass.monthly", Kind::Subscription}};
  }
  // The store does its work inside Poll and reports at most one purchase per call, so a single
  // poll is not enough. Twenty is well above the few events that any test here queues.
  static void Drain(platform::Store& store) {
    for (int i = 0; i < 20; ++i)
      store.Poll();
  }

  std::filesystem::path folder;
};

TEST_F(StoreTest, YenPricesAreGroupedByThousands) {
  platform::OperatorConfig config;
  const struct {
    const char* id;
    int price;
    const char* text;
  } cases[] = {{"a", 0, "¥0"},        {"b", 999, "¥999"},        {"c", 1000, "¥1,000"},
               {"d", 1220, "¥1,220"}, {"e", 123456, "¥123,456"}, {"f", 1234567, "¥1,234,567"}};
  std::vector<platform::StoreProductDefinition> catalogue;
  for (const auto& c : cases) {
    config.storeProducts.push_back({c.id, Kind::Consumable, c.price, c.id, "JPY"});
    catalogue.push_back({c.id, Kind::Consumable});
  }
  // The key's text does not matter for prices, but it must not be empty or the store would refuse
  // to start.
  config.receiptKey = platform::Secret("key");
  platform::OperatorConfig::Install(config);
  ScriptedStore store(folder);
  Listener listener;
  store.Initialize(catalogue, &listener);
  Drain(store);
  // Checked with an ASSERT because the product lookups below are dereferenced without a further
  // test.
  ASSERT_EQ(listener.started, 1);
  for (const auto& c : cases)
    EXPECT_EQ(store.WithId(c.id)->localizedPriceString, c.text) << c.price;
}

TEST_F(StoreTest, BoughtReceiptIsSignedWithTheOperatorKeyAndKeptPrivately) {
  ScriptedStore store(folder);
  Listener listener;
  store.Initialize(Catalogue(), &listener);
  Drain(store);
  ASSERT_EQ(listener.started, 1);
  EXPECT_EQ(store.WithId("coin.1000")->localizedPriceString, "¥250");
  EXPECT_EQ(store.WithId("coin.1000")->isoCurrencyCode, "JPY");

  // The second argument is the buyer's own payload and must reappear inside the signed purchase
  // data as developerPayload.
  store.InitiatePurchase("coin.1000", "4711");
  Drain(store);
  ASSERT_EQ(listener.reported.size(), 1u);
  const StoreItem& item = listener.reported[0];
  auto receipt = nlohmann::json::parse(item.receipt);
  // The receipt is JSON nested in strings: Payload is text that holds `json` and `signature`, and
  // `json` is again text that holds the purchase. Each layer has to be parsed separately.
  auto payload = nlohmann::json::parse(receipt["Payload"].get<std::string>());
  std::string data = payload["json"];
  // The signature covers the exact bytes of the inner text, so it is computed before parsing;
  // writing the parsed object out again could change spacing or key order.
  EXPECT_EQ(payload["signature"], HexHmac(kKey, data));
  auto purchase = nlohmann::json::parse(data);
  EXPECT_EQ(purchase["orderId"], item.transactionId);
  EXPECT_EQ(purchase["productId"], "coin.1000");
  EXPECT_EQ(purchase["developerPayload"], "4711");
  EXPECT_FALSE(purchase["purchaseToken"].get<std::string>().empty());
  // No backslash means that nothing in the signed text needed escaping, slashes included.
  EXPECT_EQ(data.find('\\'), std::string::npos);

  struct stat st {};
  ASSERT_EQ(stat((folder / "purchases.json").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(StoreTest, UnconfirmedPurchaseIsReportedAgainAfterEveryStartUntilConfirmed) {
  std::string transaction;
  {
    // The block ends this store's life with the purchase unconfirmed, so the next one can know of
    // it only from the folder.
    ScriptedStore store(folder);
    Listener listener;
    store.Initialize(Catalogue(), &listener);
    Drain(store);
    store.InitiatePurchase("coin.1000", "1");
    Drain(store);
    ASSERT_EQ(listener.reported.size(), 1u);
    transaction = listener.reported[0].transactionId;
    // Still pending: a second purchase of the product is refused.
    store.InitiatePurchase("coin.1000", "2");
    Drain(store);
    ASSERT_EQ(listener.failures.size(), 1u);
    EXPECT_EQ(listener.failures[0], StorePurchaseFailure::ExistingPurchasePending);
  }
  ScriptedStore restarted(folder);
  Listener listener;
  restarted.Initialize(Catalogue(), &listener);
  restarted.Poll();  // the start
  EXPECT_EQ(listener.started, 1);
  // Starting and reporting happen in separate polls, so the listener always learns that the store
  // is ready before it receives an old purchase.
  EXPECT_TRUE(listener.reported.empty());
  restarted.Poll();  // one report a frame
  ASSERT_EQ(listener.reported.size(), 1u);
  // The same transaction id shows that this is the earlier purchase reported again and not a new
  // one.
  EXPECT_EQ(listener.reported[0].transactionId, transaction);

  restarted.ConfirmPendingPurchase("coin.1000");
  // Confirming takes effect at once, without a poll: a consumable loses its receipt.
  EXPECT_FALSE(restarted.WithId("coin.1000")->hasReceipt());
  // `restarted` is still alive here, so the confirmation must already be on disk and cannot wait
  // for the destructor.
  ScriptedStore third(folder);
  Listener quiet;
  third.Initialize(Catalogue(), &quiet);
  Drain(third);
  EXPECT_TRUE(quiet.reported.empty());
}

TEST_F(StoreTest, AnswersAndStartFailures) {
  struct Case {
    const char* name;
    DesktopStore::Decision decision;
    StorePurchaseFailure failure;
  };
  for (const Case& c :
       {Case{"cancel", DesktopStore::Decision::Cancel, StorePurchaseFailure::UserCancelled},
        Case{"fail", DesktopStore::Decision::Fail, StorePurchaseFailure::PaymentDeclined}}) {
    SCOPED_TRACE(c.name);
    // Both cases use the same folder. That works because a refused purchase leaves nothing held,
    // so the second store starts without a pending purchase.
    ScriptedStore store(folder);
    Listener listener;
    store.Initialize(Catalogue(), &listener);
    Drain(store);
    // The decision must be queued before the purchase starts. The other tests queue none, and
    // their purchases succeed.
    store.QueueAnswer(c.decision);
    store.InitiatePurchase("coin.1000", "1");
    Drain(store);
    EXPECT_TRUE(listener.reported.empty());
    ASSERT_EQ(listener.failures.size(), 1u);
    EXPECT_EQ(listener.failures[0], c.failure);
    EXPECT_TRUE(store.held().empty());
  }
  {
    ScriptedStore store(folder);
    Listener listener;
    store.FailNextStart();
    store.Initialize(Catalogue(), &listener);
    Drain(store);
    EXPECT_EQ(listener.startFailed, 1);
    // Only one start was set to fail, so the same store object can be initialized again and then
    // succeeds.
    store.Initialize(Catalogue(), &listener);
    Drain(store);
    EXPECT_EQ(listener.started, 1);
  }
  {
    UseKey("");  // no receipt key: the store cannot sign, so it does not start
    ScriptedStore store(folder);
    Listener listener;
    store.Initialize(Catalogue(), &listener);
    Drain(store);
    EXPECT_EQ(listener.startFailed, 1);
    EXPECT_EQ(listener.started, 0);
  }
}

TEST_F(StoreTest, ConfirmedSubscriptionStaysOwnedForRestore) {
  ScriptedStore store(folder);
  Listener listener;
  // Answering Complete confirms the purchase from within the callback, so this test never calls
  // ConfirmPendingPurchase.
  listener.answer = StoreAnswer::Complete;
  store.Initialize(Catalogue(), &listener);
  Drain(store);
  store.InitiatePurchase("pass.monthly", "9");
  Drain(store);
  ASSERT_EQ(listener.reported.size(), 1u);
  // Unlike a consumable, a subscription keeps its receipt after confirmation, because it remains
  // owned.
  EXPECT_TRUE(store.WithId("pass.monthly")->hasReceipt());
  bool restored = false;
  // The callback may run during a later poll, so `restored` is read only after Drain.
  store.RestoreTransactions([&](bool ok) { restored = ok; });
  Drain(store);
  EXPECT_TRUE(restored);

  ScriptedStore restarted(folder);
  Listener again;
  restarted.Initialize(Catalogue(), &again);
  Drain(restarted);
  EXPECT_TRUE(again.reported.empty());  // confirmed: not reported again
  EXPECT_TRUE(restarted.WithId("pass.monthly")->hasReceipt());
}

}  // namespace
