/*
 * Runs purchases from declaration to credit against a scripted store and a reference server. Buy
 * declares a purchase and steps frames until the manager's callback comes; the tests then compare
 * three places that must agree: the record saved on disk (Pending), what the store still holds
 * unconfirmed (Unconfirmed), and the server's rows (Purchases). The rule behind most cases is that
 * a paid purchase stays in the record or in the store until it is settled, so that a later login
 * or start can finish it, and that it is credited once.
 */
#include "services/purchase/PurchaseManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "api/Client.h"
#include "data/GameData.h"
#include "data/ProtocolCodes.h"
#include "data/model/androidSavePurchase.h"
#include "data/model/userInfo.h"
#include "engine/scene/DateClock.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "platform/Store.h"
#include "services/IndicatorService.h"
#include "support/ScreenTest.h"

namespace {

using PR = PurchaseManager::PurchaseResult;
using RR = PurchaseManager::RestoreResult;
using Decision = platform::DesktopStore::Decision;

// Heart goods of the reference server's shop and their store products.
constexpr int kHeartShop = 1, kHeartGoods = 101;
constexpr const char* kHeart = "velt36.heart.5";
constexpr int kPassShop = 5, kPassGoods = 501;
constexpr const char* kPass = "velt36.pass.monthly";

// Counts the calls and nothing more. The callbacks for cancelling and for closing a dialog are
// dropped, so a test must not wait for them.
struct RecordingIndicator : IndicatorService {
  int shown = 0, hidden = 0;
  void Show(float) override { ++shown; }
  void ShowWithCancel(float, std::function<void()>) override { ++shown; }
  void Hide() override { ++hidden; }
  void CancelButtonInteractable(bool) override {}
  void ShowDialogOK(const std::string&, const std::string&, std::function<void()>) override {}
};

struct Finish {
  bool done = false;
  // Starts as SUCCESS, so it means nothing until done is true.
  PR purchaseResult = PR::SUCCESS;
  ClientBase::RESULTTYPE result = ClientBase::API_FIALED;
  ClientBase::ProtocolPtr protocol;
};

class PurchaseManagerTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Returning from the base set-up does not stop this one, so a skipped or failed start has to
    // be noticed here before the client is used.
    if (IsSkipped() || HasFatalFailure()) return;
    engine::DateClock::Set(std::chrono::system_clock::time_point(std::chrono::hours(500000)));
    IndicatorService::Register(&indicator);
    // The store must be installed before StartManager, whose Initialize starts it.
    NewStore();
    // Age and master data are requested first, each one waited for, so the manager starts with
    // both in place.
    Call([&](auto cb) {
      return client().RegisterAge(mallowfen::protocol::codes::registerAge::age_over, cb);
    });
    Call([&](auto cb) { return client().GetMasterData(1, nullptr, cb); });
    StartManager();
  }

  void TearDown() override {
    // Missing when SetUp returned early. The manager is destroyed before the indicator and the
    // store are taken away from it.
    if (manager) manager->node().DestroyImmediate();
    manager = nullptr;
    // The indicator is a member of this fixture and must not stay registered after the fixture is
    // gone.
    IndicatorService::Register(nullptr);
    platform::Store::Install(nullptr);
    engine::DateClock::Set(std::nullopt);
    ScreenTest::TearDown();
  }

  // A fresh store object over the same folder, as after a restart.
  void NewStore() {
    auto s = std::make_unique<platform::ScriptedStore>(dataDir() / "store");
    // Install takes the ownership, so this pointer has to be renewed whenever a new store goes in.
    store = s.get();
    platform::Store::Install(std::move(s));
  }

  void StartManager() {
    manager = &engine::SceneManager::CreateRoot("PurchaseManager").AddComponent<PurchaseManager>();
    manager->Initialize();
    // Initialize finishes over later frames; doCan turns true once purchases are possible. A
    // failed ASSERT leaves just this helper, not the test that called it.
    ASSERT_TRUE(ui.StepUntil([&] { return manager->doCan(); }));
  }

  // Makes a client request blocking: send gets the callback to pass on and returns whether the
  // request went out, then frames are stepped until the reply. It is meant for requests that must
  // succeed, since any other result fails the test.
  template <class Send>
  void Call(Send send) {
    bool done = false;
    ClientBase::RESULTTYPE result = ClientBase::API_FIALED;
    ASSERT_TRUE(send([&](ClientBase::RESULTTYPE r, ClientBase::ProtocolPtr) {
      result = r;
      done = true;
    }));
    ASSERT_TRUE(ui.StepUntil([&] { return done; }));
    ASSERT_EQ(result, ClientBase::SUCCESS);
  }

  void LogIn() {
    Call([&](auto cb) {
      int error = 0;
      return client().Login(error, cb);
    });
  }

  Finish Buy(int shop, int goods, const std::string& product) {
    Finish f;
    // EXPECT is used because ASSERT needs a function returning void. If the callback never comes,
    // the caller gets a Finish with done still false.
    EXPECT_TRUE(manager->DeclarePurchase(
        shop, goods, product, [&f](PR pr, ClientBase::RESULTTYPE r, ClientBase::ProtocolPtr p) {
          f = {true, pr, r, p};
        }));
    EXPECT_TRUE(ui.StepUntil([&] { return f.done; }));
    return f;
  }

  std::vector<std::shared_ptr<androidSavePurchase>> Pending() {
    androidSavePurchaseList list;
    // Reads the saved text instead of the list in memory, as the tests care about what would
    // survive a restart. No file and unreadable text both count as no records.
    auto text = list.LoadPurchaseList();
    if (!text) return {};
    auto parsed = androidSavePurchaseList::FromJson(*text);
    // decltype gives both branches of the conditional the same vector type.
    return parsed ? parsed->androidSavePurchases : decltype(list.androidSavePurchases){};
  }

  nlohmann::json Purchases() {
    return nlohmann::json::parse(api.server().Admin(
        "GET", "purchases?userId=" + std::to_string(GameData::Instance().userId)));
  }

  // The store's purchases that were paid but not yet confirmed to it.
  int Unconfirmed() {
    int n = 0;
    for (const auto& h : store->held())
      n += h.confirmed ? 0 : 1;
    return n;
  }

  RecordingIndicator indicator;
  platform::ScriptedStore* store = nullptr;
  PurchaseManager* manager = nullptr;
};

TEST_F(PurchaseManagerTest, PurchaseIsDeclaredBoughtCreditedAndConfirmed) {
  Finish f = Buy(kHeartShop, kHeartGoods, kHeart);
  EXPECT_EQ(f.purchaseResult, PR::SUCCESS);
  EXPECT_EQ(f.result, ClientBase::SUCCESS);

  // The store bought with the declared id as payload, and the receipt was
  // saved before it went to the server.
  auto declared = api.server().Requests("declarePurchase");
  ASSERT_EQ(declared.size(), 1u);
  auto sent = api.server().Requests("purchase");
  ASSERT_EQ(sent.size(), 1u);
  const auto& android = sent[0]["request"]["androidPurchase"];
  // The receipt travels as text inside the request's JSON and needs a second parse.
  auto data = nlohmann::json::parse(android["purchaseResultJson"].get<std::string>());
  // The payload is a string while the id is a number, hence the conversion; the request carries
  // the id as a number of its own next to it.
  EXPECT_EQ(data["developerPayload"], std::to_string(manager->purchaseTransactionId));
  EXPECT_EQ(android["purchaseTransactionId"], manager->purchaseTransactionId);
  EXPECT_EQ(sent[0]["request"]["isRestore"], false);

  // Credited (status 1): the record is gone, the store purchase confirmed.
  EXPECT_TRUE(Pending().empty());
  EXPECT_EQ(Unconfirmed(), 0);
  EXPECT_EQ(Purchases()["credited"], 1);
  EXPECT_FALSE(manager->isBusy);
  EXPECT_EQ(indicator.shown, 1);
  // Hide may be called more often than Show, so just a lower bound is checked.
  EXPECT_GE(indicator.hidden, 1);
}

TEST_F(PurchaseManagerTest, ReceiptIsSavedBeforeThePurchaseIsSent) {
  // The server never answers: the record must already be on disk.
  api.Fault("purchase", "http500");
  Finish f = Buy(kHeartShop, kHeartGoods, kHeart);
  // The store took the payment, but the player is told of a failure because the server did not
  // accept the receipt.
  EXPECT_EQ(f.purchaseResult, PR::FAILED);
  EXPECT_NE(f.result, ClientBase::SUCCESS);
  auto pending = Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0]->purchaseTransactionId, manager->purchaseTransactionId);
  EXPECT_EQ(Unconfirmed(), 1);  // the store keeps it pending too

  // The next login carries it: credited exactly once, file empty, and the
  // started store confirms the credited transaction.
  LogIn();
  manager->Initialize();
  EXPECT_TRUE(Pending().empty());
  EXPECT_EQ(Unconfirmed(), 0);
  EXPECT_EQ(Purchases()["credited"], 1);
  // The record is gone by now, so another login has nothing to carry and the count stays at 1.
  LogIn();
  EXPECT_EQ(Purchases()["credited"], 1);
}

TEST_F(PurchaseManagerTest, StoreRefusalsAreWithdrawn) {
  struct Case {
    const char* name;
    Decision answer;
    PR expected;
  };
  for (const Case& c : {Case{"cancel", Decision::Cancel, PR::CANCEL},
                        Case{"failure", Decision::Fail, PR::FAILED}}) {
    SCOPED_TRACE(c.name);
    // The count runs on over both rounds, so each round compares with its own start: 0 to 1, then
    // 1 to 2.
    int before = api.Count("cancelPurchase");
    store->QueueAnswer(c.answer);
    Finish f = Buy(kHeartShop, kHeartGoods, kHeart);
    EXPECT_EQ(f.purchaseResult, c.expected);
    // This is the result of the cancel request, which went through; the refusal itself is told by
    // purchaseResult.
    EXPECT_EQ(f.result, ClientBase::SUCCESS);
    EXPECT_EQ(api.Count("cancelPurchase"), before + 1);
    EXPECT_TRUE(Pending().empty());
  }
  EXPECT_EQ(api.Count("purchase"), 0);
  // Withdrawn rows are status 9 at the server. The reply is held in a local:
  // a loop over a member of the temporary would read it after its end.
  const nlohmann::json purchases = Purchases();
  ASSERT_FALSE(purchases["purchases"].empty());
  for (const auto& row : purchases["purchases"])
    EXPECT_EQ(row["status"], 9);
}

TEST_F(PurchaseManagerTest, UnknownProductIsWithdrawnWithTheCancelReplysResult) {
  // Makes the withdrawal fail as well, so that the result below can be traced to the cancel reply:
  // WWW_FAILED here, where a working cancel gives SUCCESS.
  api.Fault("cancelPurchase", "http500");
  // Shop and goods are valid, so the purchase gets past the declaration and fails at the store,
  // which does not know the product.
  Finish f = Buy(kHeartShop, kHeartGoods, "no.such.product");
  EXPECT_EQ(f.purchaseResult, PR::FAILED);
  EXPECT_EQ(f.result, ClientBase::WWW_FAILED);
  EXPECT_EQ(api.Count("cancelPurchase"), 1);
}

TEST_F(PurchaseManagerTest, SecondTapIsRefusedWhileOneRuns) {
  store->fallback.reset();  // the player has not answered the store yet
  EXPECT_TRUE(manager->DeclarePurchase(kHeartShop, kHeartGoods, kHeart, nullptr));
  // Refused straight away, before any frame has run and the first declaration was answered.
  EXPECT_FALSE(manager->DeclarePurchase(kHeartShop, kHeartGoods, kHeart, nullptr));
  ASSERT_TRUE(ui.StepUntil([&] { return store->question().has_value(); }));
  // Refused also in the later phase, while the store's question is open to the player.
  EXPECT_FALSE(manager->DeclarePurchase(kHeartShop, kHeartGoods, kHeart, nullptr));
  store->Answer(Decision::Buy);
  ASSERT_TRUE(ui.StepUntil([&] { return !manager->isBusy; }));
  // The refused taps sent nothing to the server.
  EXPECT_EQ(api.Count("declarePurchase"), 1);
}

TEST_F(PurchaseManagerTest, UnsettledStatusKeepsTheRecordForTheNextLogin) {
  // Status 10 in place of 1: the store purchase is confirmed, but the saved record stays until a
  // login settles it.
  api.Amend("purchase", R"({"distAndroidPurchaseResult":{"signature":"x","status":10}})");
  Finish f = Buy(kHeartShop, kHeartGoods, kHeart);
  EXPECT_EQ(f.purchaseResult, PR::SUCCESS);
  EXPECT_EQ(Unconfirmed(), 0);
  ASSERT_EQ(Pending().size(), 1u);
  LogIn();
  EXPECT_TRUE(Pending().empty());
  EXPECT_EQ(Purchases()["credited"], 1);
}

TEST_F(PurchaseManagerTest, SuccessWithoutAnAndroidResultLeavesEverythingPending) {
  // Without this part there is no status to act on. The call still reports SUCCESS, yet neither
  // the record is removed nor the store purchase confirmed.
  api.Amend("purchase", R"({"distAndroidPurchaseResult":null})");
  Finish f = Buy(kHeartShop, kHeartGoods, kHeart);
  EXPECT_EQ(f.purchaseResult, PR::SUCCESS);
  EXPECT_EQ(f.result, ClientBase::SUCCESS);
  EXPECT_EQ(Pending().size(), 1u);
  EXPECT_EQ(Unconfirmed(), 1);
}

TEST_F(PurchaseManagerTest, UnreadableReceiptIsNeitherSentNorConfirmed) {
  store->BreakNextReceipt();
  Finish f = Buy(kHeartShop, kHeartGoods, kHeart);
  // The payment went through at the store, but without a readable receipt there is nothing to
  // send, so the declaration is withdrawn and the store keeps the purchase.
  EXPECT_EQ(f.purchaseResult, PR::FAILED);
  EXPECT_EQ(api.Count("purchase"), 0);
  EXPECT_EQ(api.Count("cancelPurchase"), 1);
  EXPECT_EQ(Unconfirmed(), 1);
  // Reported again with no purchase waiting for it (as after a restart):
  // still neither sent nor confirmed, and nothing to save.
  ASSERT_FALSE(manager->isBusy);
  // Pending tells the store not to confirm, so it goes on holding the purchase.
  EXPECT_EQ(manager->ProcessPurchase(*store->WithId(kHeart)), platform::StoreAnswer::Pending);
  EXPECT_EQ(Unconfirmed(), 1);
  EXPECT_TRUE(Pending().empty());
  EXPECT_EQ(api.Count("purchase"), 0);
}

TEST_F(PurchaseManagerTest, PurchaseReportedAfterARestartIsSavedAndCreditedOnce) {
  // With no ready answer the store waits at its question, which lets the test choose the moment of
  // payment.
  store->fallback.reset();
  ASSERT_TRUE(manager->DeclarePurchase(kHeartShop, kHeartGoods, kHeart, nullptr));
  ASSERT_TRUE(ui.StepUntil([&] { return store->question().has_value(); }));
  // Read now, because the manager that holds it is destroyed below.
  const int64_t declared = manager->purchaseTransactionId;
  // The player pays; the game goes away before the store's report reaches it.
  store->Answer(Decision::Buy);
  // No frame is stepped after the answer, so the manager is gone before the store's report can
  // reach it.
  manager->node().DestroyImmediate();
  manager = nullptr;
  NewStore();
  Restart();

  // The restarted game: its store reports the paid purchase before any
  // purchase of this run was declared.
  manager = &engine::SceneManager::CreateRoot("PurchaseManager").AddComponent<PurchaseManager>();
  // This login comes before the store's report and finds no record to carry, which is why the
  // credit has to wait for the next one.
  LogIn();
  manager->Initialize();
  ASSERT_TRUE(ui.StepUntil([&] { return Pending().size() == 1; }));
  // The id is the one declared before the restart, although this manager has declared nothing.
  EXPECT_EQ(Pending()[0]->purchaseTransactionId, declared);
  EXPECT_EQ(Unconfirmed(), 1);
  // With no declared purchase running, the receipt is just saved; sending it is left to the next
  // login.
  EXPECT_EQ(Purchases()["credited"], 0);

  LogIn();
  // After the credit, starting again lets the store's purchase be confirmed.
  manager->Initialize();
  EXPECT_TRUE(Pending().empty());
  EXPECT_EQ(Unconfirmed(), 0);
  EXPECT_EQ(Purchases()["credited"], 1);
}

TEST_F(PurchaseManagerTest, TransactionReportedTwiceIsSavedOnce) {
  platform::StoreItem item;
  api.Fault("purchase", "http500");
  Finish f = Buy(kHeartShop, kHeartGoods, kHeart);
  ASSERT_EQ(Pending().size(), 1u);
  // Puts the manager back into the buying state, so that the repeated report is handled like the
  // first one.
  manager->buyState = PurchaseManager::BuyState::BUY;
  item = *store->WithId(kHeart);
  EXPECT_EQ(manager->ProcessPurchase(item), platform::StoreAnswer::Pending);
  // The transaction is already in the saved list, so the second report adds no further record.
  EXPECT_EQ(Pending().size(), 1u);
}

TEST_F(PurchaseManagerTest, CurrencyPicksTheCountryType) {
  struct Case {
    std::optional<std::string> currency;
    int countryType;
  };
  // TWD and VND have a type of their own. USD, an empty currency and JPY all give 1, so 1 also
  // serves as the fallback.
  for (const Case& c :
       {Case{"USD", 1}, Case{"", 1}, Case{"TWD", 3}, Case{"VND", 10}, Case{"JPY", 1}}) {
    SCOPED_TRACE(c.currency.value_or("catalogue"));
    // Cleared in each round, so that Initialize starts the store again and takes up the new
    // currency.
    manager->Clear();
    store->SetCurrency(c.currency);
    manager->Initialize();
    ASSERT_TRUE(ui.StepUntil([&] { return manager->IsInitialized(); }));
    EXPECT_EQ(manager->countryType(), c.countryType);
    EXPECT_FALSE(manager->purchaseDatas().empty());
  }
  // The product list left here is the one from the last round, so JPY has to stay the last row for
  // the text below.
  std::vector<std::string> texts;
  for (const auto& d : manager->purchaseDatas())
    texts.push_back(d.ToString());
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "productId : velt36.heart.5 | price : ¥120 | title : ハート5個"),
            texts.end());
}

TEST_F(PurchaseManagerTest, StartFailureLeavesPurchasesOff) {
  manager->Clear();
  // Set after Clear, so that the Initialize below is the start that fails.
  store->FailNextStart();
  manager->Initialize();
  ASSERT_TRUE(ui.StepUntil(
      [&] { return manager->initPurchaseState == PurchaseManager::InitializeState::Failure; }));
  EXPECT_FALSE(manager->doCan());
  // A manager whose start failed refuses at once and sends no declaration.
  EXPECT_FALSE(manager->DeclarePurchase(kHeartShop, kHeartGoods, kHeart, nullptr));
}

TEST_F(PurchaseManagerTest, RestoreSendsTheSubscriptionAndKeepsUnsavedConsumablesPending) {
  // Neither of the results expected below, so a callback that never ran could not pass unnoticed.
  RR restored = RR::FAILD_INITIALIZE;
  bool done = false;
  auto restore = [&] {
    // Reset for each use; otherwise the second restore would end its wait on the first one's
    // answer.
    done = false;
    manager->OnRestore([&](RR r, ClientBase::RESULTTYPE, ClientBase::ProtocolPtr) {
      restored = r;
      done = true;
    });
    ASSERT_TRUE(ui.StepUntil([&] { return done; }));
  };
  // No subscription: FAILD_API. A consumable the store holds without a
  // record here (its record lost) is saved again, not confirmed.
  api.Fault("purchase", "http500");
  Buy(kHeartShop, kHeartGoods, kHeart);
  ASSERT_EQ(Unconfirmed(), 1);
  // The file and the list in memory both have to go, or the purchase would still count as
  // recorded.
  std::filesystem::remove(dataDir() / androidSavePurchaseList::name);
  GameData::Instance()._userInfo->androidSavePurchaseList =
      std::make_shared<androidSavePurchaseList>();
  restore();
  EXPECT_EQ(restored, RR::FAILD_API);
  EXPECT_EQ(Unconfirmed(), 1);
  EXPECT_EQ(Pending().size(), 1u);
  // With its record saved, the next restore confirms it.
  restore();
  EXPECT_EQ(Unconfirmed(), 0);

  // Lets the store answer by itself, as Buy has no step for replying to a question.
  store->fallback = Decision::Buy;
  Finish f = Buy(kPassShop, kPassGoods, kPass);
  ASSERT_EQ(f.purchaseResult, PR::SUCCESS);
  // The store now holds a subscription, so this restore has something to send.
  restore();
  EXPECT_EQ(restored, RR::SUCCESS);
  auto sent = api.server().Requests("purchase");
  ASSERT_FALSE(sent.empty());
  // A normal purchase sends false here; the flag tells the server that this receipt was sent by a
  // restore.
  EXPECT_EQ(sent.back()["request"]["isRestore"], true);
  // Back to the idle state, so the restore does not leave the manager busy for the next purchase.
  EXPECT_EQ(manager->buyState, PurchaseManager::BuyState::NONE);
}

}  // namespace

namespace {

// A receipt of the store is read up to 64 KiB; one byte more is not read
// at all, whatever it holds.
TEST(PurchaseManagerReceipt, ReceiptsAreReadUpToSixtyFourKibibytes) {
  // The receipt is nested: Payload is a string holding JSON, and its json field is again a string
  // holding JSON. ReadReceipt opens the first two levels and returns the innermost text as it is.
  const nlohmann::json inner = {{"json", R"({"orderId":"GPA.1"})"}, {"signature", "c2ln"}};
  const std::string body = nlohmann::json{{"Payload", inner.dump()}}.dump();
  // Padded with white space before the closing brace: still valid JSON.
  auto padded = [&](std::size_t size) {
    std::string text = body;
    // Inserted before the last character, with size - body.size() spaces, so the text gets exactly
    // the asked length. The size must not be below that of the body, as the subtraction is
    // unsigned.
    text.insert(text.size() - 1, std::string(size - body.size(), ' '));
    return text;
  };
  const std::size_t cap = PurchaseManager::kMaxReceiptBytes;
  ASSERT_EQ(cap, 65536u);
  auto atCap = PurchaseManager::ReadReceipt(padded(cap));
  ASSERT_TRUE(atCap);
  EXPECT_EQ(atCap->json, R"({"orderId":"GPA.1"})");
  EXPECT_EQ(atCap->signature, "c2ln");
  // The same receipt with one more space, so its length is the sole reason for the refusal.
  EXPECT_FALSE(PurchaseManager::ReadReceipt(padded(cap + 1)));
  EXPECT_FALSE(PurchaseManager::ReadReceipt(padded(4 * cap)));
  // Empty text gives an empty result rather than a parse exception.
  EXPECT_FALSE(PurchaseManager::ReadReceipt(""));
}

}  // namespace
