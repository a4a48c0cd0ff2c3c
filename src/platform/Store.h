#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/OperatorConfig.h"

namespace platform {

// One product as the store knows it once started.
struct StoreItem {
  std::string productId;  // the store-specific id
  StoreProduct::Kind kind = StoreProduct::Kind::Consumable;
  bool availableToPurchase = false;
  std::string localizedPriceString;
  std::string localizedTitle;
  std::string isoCurrencyCode;
  // The purchase the store holds for it (reported and not confirmed, or an
  // owned subscription); both empty when there is none.
  std::string transactionId;
  std::string receipt;

  bool hasReceipt() const { return !receipt.empty(); }
};

struct StoreProductDefinition {
  std::string productId;
  StoreProduct::Kind kind = StoreProduct::Kind::Consumable;
};

enum class StoreStartFailure { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class StorePurchaseFailure {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown
};
// The listener's answer to a reported purchase: completed (the store forgets
// it) or pending (the store keeps reporting it after every start until it is
// confirmed).
enum class StoreAnswer { Complete, Pending };

// What the store calls back, always from Store::Poll on the main thread.
class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void OnInitialized() = 0;
  virtual void OnInitializeFailed(StoreStartFailure reason) = 0;
  virtual void OnInitializeFailed(StoreStartFailure reason, const std::string& message) = 0;
  virtual StoreAnswer ProcessPurchase(const StoreItem& product) = 0;
  virtual void OnPurchaseFailed(const StoreItem& product, StorePurchaseFailure reason) = 0;
};

// The in-app purchase service: register products, start with a listener,
// buy with a developer payload, confirm pending purchases, restore.
class Store {
 public:
  virtual ~Store() = default;

  // Begins the start; the outcome reaches the listener on a later Poll.
  virtual void Initialize(std::vector<StoreProductDefinition> products,
                          StoreListener* listener) = 0;
  // The started store's products in its order (empty before the start).
  virtual const std::vector<StoreItem>& products() const = 0;
  const StoreItem* WithId(const std::string& productId) const;
  // Asks to buy; the outcome reaches the listener on a later Poll.
  virtual void InitiatePurchase(const std::string& productId,
                                const std::string& developerPayload) = 0;
  // The product's purchase is complete: the store stops reporting it.
  virtual void ConfirmPendingPurchase(const std::string& productId) = 0;
  // Restores the owned purchases; `done` runs on a later Poll.
  virtual void RestoreTransactions(std::function<void(bool)> done) = 0;
  // Forgets the listener and the start; Initialize starts over.
  virtual void Release() = 0;
  // Delivers at most one callback that is due.
  virtual void Poll() = 0;

  // The store the game uses: the desktop store over the data folder and the
  // operator's catalogue until `Install`.
  static Store& Shared();
  static void Install(std::unique_ptr<Store> store);
};

// The desktop stand-in of a phone's store. Its catalogue is the operator's
// `storeProducts`; a purchase is answered by a person (the development
// dialog calls Answer) and then signed: the receipt is
// {"Payload":"{\"json\":…,\"signature\":…}"}, json the purchase data
// {"orderId","packageName","productId","purchaseTime","purchaseState",
// "developerPayload","purchaseToken"} and signature the lower-case hex
// HMAC-SHA256 of json under the operator's `receiptKey`, which is read only
// here, at the moment of signing (no key: the start fails). Purchases not yet
// confirmed (and owned subscriptions) live in `<folder>/purchases.json`
// (0600), kept across restarts like a phone's store, and are reported again
// after every start, one per Poll.
class DesktopStore : public Store {
 public:
  enum class Decision { Buy, Cancel, Fail };
  // A purchase waiting for a person's answer.
  struct Question {
    std::string productId;
    std::string title;
    std::string price;
    std::string developerPayload;
  };

  explicit DesktopStore(std::filesystem::path folder);

  void Initialize(std::vector<StoreProductDefinition> products, StoreListener* listener) override;
  const std::vector<StoreItem>& products() const override { return items_; }
  void InitiatePurchase(const std::string& productId, const std::string& developerPayload) override;
  void ConfirmPendingPurchase(const std::string& productId) override;
  void RestoreTransactions(std::function<void(bool)> done) override;
  void Release() override;
  void Poll() override;

  const std::optional<Question>& question() const { return question_; }
  // Answers the waiting purchase; nothing when none waits.
  void Answer(Decision decision);

  // The purchases the store holds (tests): unconfirmed ones and owned
  // subscriptions.
  struct Held {
    std::string productId;
    std::string transactionId;
    std::string receipt;
    bool confirmed = false;
  };
  const std::vector<Held>& held() const { return held_; }
  const std::filesystem::path& folder() const { return folder_; }

  // The store's signature of a purchase's data (hex HMAC-SHA256); none
  // without a key.
  static std::optional<std::string> Sign(const std::string& json);

 protected:
  // Scripted variants: what the next start and purchases do.
  bool failNextStart_ = false;
  bool badNextReceipt_ = false;
  std::optional<std::string> currency_;  // overrides the catalogue's codes
  // Price texts that stand in for the catalogue's, by product.
  std::map<std::string, std::string> priceTexts_;
  bool paused_ = false;
  virtual void OnQuestion() {}

 private:
  void Load();
  bool Save() const;
  void Refresh(StoreItem& item) const;
  StoreItem* Find(const std::string& productId);

  std::filesystem::path folder_;
  StoreListener* listener_ = nullptr;
  bool started_ = false;
  std::vector<StoreItem> items_;
  std::vector<Held> held_;
  std::optional<Question> question_;
  std::deque<std::function<void()>> due_;
  unsigned generation_ = 0;  // bumped by Release: older callbacks are void
};

// The desktop store answering by script (tests and scenarios): each purchase
// takes the next scripted decision, or `fallback` when none is queued.
class ScriptedStore : public DesktopStore {
 public:
  using DesktopStore::DesktopStore;

  void QueueAnswer(Decision decision, int times = 1);
  // The answer when none is queued; none: the purchase waits for Answer.
  std::optional<Decision> fallback = Decision::Buy;
  // The next start fails.
  void FailNextStart() { failNextStart_ = true; }
  // The next bought purchase carries a receipt that cannot be read.
  void BreakNextReceipt() { badNextReceipt_ = true; }
  // Every product's currency code ("" for none); std::nullopt: the catalogue's.
  void SetCurrency(std::optional<std::string> code) { currency_ = std::move(code); }
  // One product's price text from the next start on (a store that shows
  // another amount than the server charges).
  void SetPriceText(const std::string& productId, std::string text) {
    priceTexts_[productId] = std::move(text);
  }
  // The store delivers nothing (a phone's store slow to report): purchases
  // still happen and are kept, their reports wait.
  void Pause(bool paused) { paused_ = paused; }

 protected:
  void OnQuestion() override;

 private:
  std::deque<Decision> answers_;
};

}  // namespace platform
