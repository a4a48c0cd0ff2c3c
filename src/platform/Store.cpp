/*
 * Acts out a phone store's purchases on the desktop: InitiatePurchase opens a question, Answer
 * turns a yes into a signed receipt, and ConfirmPendingPurchase closes the purchase. Calls to the
 * listener are put in due_ as jobs, and Poll runs one job at a time, so none comes from inside the
 * call that caused it. A job carries the generation_ it was made under and does nothing once
 * Initialize or Release has raised that number. held_, saved in purchases.json, is the record of
 * purchases; Refresh copies its receipts into items_ and has to follow each change.
 */
#include "platform/Store.h"

#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/scene/ServiceSlot.h"
#include "platform/Paths.h"
#include "platform/PrivateFile.h"

namespace platform {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kFile = "purchases.json";
constexpr const char* kPackage = "jp.velt36.daifugo";

std::string Hex(const unsigned char* bytes, std::size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

std::string RandomDigits(int n) {
  std::string out;
  unsigned char b[32];
  if (RAND_bytes(b, sizeof b) != 1) {
    for (auto& c : b)
      c = 0;
  }
  for (int i = 0; i < n; ++i)
    out += static_cast<char>('0' + b[i % 32] % 10);
  return out;
}

std::string RandomToken() {
  unsigned char b[24];
  if (RAND_bytes(b, sizeof b) != 1) return "token";
  return Hex(b, sizeof b);
}

// Digits grouped by three with commas, as the stores write yen ("1,220").
std::string Grouped(int price) {
  // Widened before negating, since the lowest int has no positive counterpart. The loop works from
  // the right so earlier positions stay valid: 1234567 becomes 1234,567 and then 1,234,567.
  std::string digits = std::to_string(price < 0 ? -static_cast<long long>(price) : price);
  for (std::size_t i = digits.size(); i > 3; i -= 3)
    digits.insert(i - 3, ",");
  return price < 0 ? "-" + digits : digits;
}

// Only yen is grouped: 1220 gives "¥1,220" for JPY, "1220 USD" for USD and "1220" without a
// currency.
std::string PriceText(int price, const std::string& currency) {
  if (currency == "JPY") return "¥" + Grouped(price);
  if (currency.empty()) return std::to_string(price);
  return std::to_string(price) + " " + currency;
}

}  // namespace

const StoreItem* Store::WithId(const std::string& productId) const {
  for (const StoreItem& item : products())
    if (item.productId == productId) return &item;
  return nullptr;
}

Store& Store::Shared() {
  return engine::ServiceSlot<Store>::Get(
      [] { return std::make_unique<DesktopStore>(Paths::Current().DataDir() / "store"); });
}

void Store::Install(std::unique_ptr<Store> store) {
  engine::ServiceSlot<Store>::Install(std::move(store));
}

DesktopStore::DesktopStore(fs::path folder) : folder_(std::move(folder)) {}

// HMAC-SHA256 of the data under the operator's receipt key, as 64 lowercase hex digits; nothing
// when there is no key.
std::optional<std::string> DesktopStore::Sign(const std::string& data) {
  Secret key = OperatorConfig::Read(&OperatorConfig::receiptKey);
  if (key.empty()) return std::nullopt;
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!HMAC(EVP_sha256(), key.Reveal().data(), static_cast<int>(key.size()),
            reinterpret_cast<const unsigned char*>(data.data()), data.size(), out, &length))
    return std::nullopt;
  return Hex(out, length);
}

// Replaces held_ with what the file holds. A missing file, broken JSON or another shape leaves it
// empty, and an entry without a product or transaction id is dropped, so the next Save writes the
// file without it.
void DesktopStore::Load() {
  held_.clear();
  auto text = ReadPrivateFile(folder_ / kFile);
  if (!text) return;
  json j = json::parse(*text, nullptr, false);
  if (!j.is_object() || !j.contains("purchases") || !j["purchases"].is_array()) return;
  for (const json& e : j["purchases"]) {
    if (!e.is_object()) continue;
    Held h;
    h.productId = e.value("productId", "");
    h.transactionId = e.value("transactionId", "");
    h.receipt = e.value("receipt", "");
    h.confirmed = e.value("confirmed", false);
    if (!h.productId.empty() && !h.transactionId.empty()) held_.push_back(std::move(h));
  }
}

bool DesktopStore::Save() const {
  json list = json::array();
  for (const Held& h : held_)
    list.push_back({{"productId", h.productId},
                    {"transactionId", h.transactionId},
                    {"receipt", h.receipt},
                    {"confirmed", h.confirmed}});
  return WritePrivateFile(folder_, kFile, json{{"purchases", list}}.dump());
}

// The pointer leads into items_, which Initialize and Release clear; the queued jobs therefore
// keep an id or a copy and look the item up again.
StoreItem* DesktopStore::Find(const std::string& productId) {
  for (StoreItem& item : items_)
    if (item.productId == productId) return &item;
  return nullptr;
}

// Cleared first, so an item whose purchase has left held_ loses its receipt too.
void DesktopStore::Refresh(StoreItem& item) const {
  item.transactionId.clear();
  item.receipt.clear();
  for (const Held& h : held_) {
    if (h.productId != item.productId) continue;
    item.transactionId = h.transactionId;
    item.receipt = h.receipt;
  }
}

void DesktopStore::Initialize(std::vector<StoreProductDefinition> products,
                              StoreListener* listener) {
  listener_ = listener;
  started_ = false;
  items_.clear();
  question_.reset();
  due_.clear();
  // Jobs made before this call now count as stale, including one that is running and checks again
  // after its listener call.
  unsigned generation = ++generation_;
  // Taken now rather than in the job, so the flag fails exactly this start.
  bool fail = failNextStart_;
  failNextStart_ = false;
  due_.push_back([this, generation, fail, products = std::move(products)] {
    if (generation != generation_ || !listener_) return;
    const OperatorConfig* config = OperatorConfig::Current();
    if (fail || !config || OperatorConfig::Read(&OperatorConfig::receiptKey).empty()) {
      listener_->OnInitializeFailed(StoreStartFailure::PurchasingUnavailable,
                                    "the desktop store has no receipt key");
      return;
    }
    // A product the operator's config lacks still gets an item, but without title or price. The
    // list is thus empty only when no products were asked for.
    for (const StoreProductDefinition& d : products) {
      StoreItem item;
      item.productId = d.productId;
      item.kind = d.kind;
      for (const StoreProduct& p : config->storeProducts) {
        if (p.productId != d.productId) continue;
        item.availableToPurchase = true;
        item.localizedTitle = p.title;
        item.isoCurrencyCode = currency_ ? *currency_ : p.currency;
        item.localizedPriceString = PriceText(p.price, item.isoCurrencyCode);
        if (auto text = priceTexts_.find(p.productId); text != priceTexts_.end())
          item.localizedPriceString = text->second;
      }
      items_.push_back(std::move(item));
    }
    if (items_.empty()) {
      listener_->OnInitializeFailed(StoreStartFailure::NoProductsAvailable);
      return;
    }
    // Has to come before Refresh, which reads held_.
    Load();
    for (StoreItem& item : items_)
      Refresh(item);
    // Set before the listener is told, so that it can start a purchase from within OnInitialized.
    started_ = true;
    listener_->OnInitialized();
    // Purchases a listener has not confirmed are reported again, one a frame.
    for (const Held& h : held_) {
      if (h.confirmed) continue;
      std::string productId = h.productId;
      // If the listener called Release or Initialize inside OnInitialized, this job still carries
      // the old generation and does nothing.
      due_.push_back([this, generation, productId] {
        if (generation != generation_ || !listener_) return;
        StoreItem* item = Find(productId);
        if (!item || !item->hasReceipt()) return;
        // The listener gets a copy because it may restart or release the store in the call, which
        // empties items_. The generation is compared again afterwards for the same reason. Any
        // answer but Complete leaves the purchase unconfirmed, to be reported again at the next
        // start.
        StoreItem copy = *item;
        if (listener_->ProcessPurchase(copy) == StoreAnswer::Complete && generation == generation_)
          ConfirmPendingPurchase(productId);
      });
    }
  });
}

void DesktopStore::InitiatePurchase(const std::string& productId,
                                    const std::string& developerPayload) {
  unsigned generation = generation_;
  StoreItem* item = Find(productId);
  // Queues the refusal for a later Poll. An unknown product has no item to copy, so the listener
  // gets one with just the id.
  auto fail = [&](StorePurchaseFailure reason) {
    StoreItem copy;
    if (item) {
      copy = *item;
    } else {
      copy.productId = productId;
    }
    due_.push_back([this, generation, copy, reason] {
      if (generation == generation_ && listener_) listener_->OnPurchaseFailed(copy, reason);
    });
  };
  if (!started_) return fail(StorePurchaseFailure::PurchasingUnavailable);
  if (!item || !item->availableToPurchase) return fail(StorePurchaseFailure::ProductUnavailable);
  if (question_) return fail(StorePurchaseFailure::ExistingPurchasePending);
  // A purchase still waiting for confirmation blocks a second one of the same product. A confirmed
  // subscription doesn't, so it can be renewed.
  for (const Held& h : held_)
    if (h.productId == productId && !h.confirmed)
      return fail(StorePurchaseFailure::ExistingPurchasePending);
  question_ =
      Question{productId, item->localizedTitle, item->localizedPriceString, developerPayload};
  // Comes last because an override may call Answer right here, which needs question_ to be set.
  OnQuestion();
}

void DesktopStore::Answer(Decision decision) {
  if (!question_) return;
  // Closed before anything else, so a second Answer to the same question does nothing.
  Question q = std::move(*question_);
  question_.reset();
  StoreItem* item = Find(q.productId);
  if (!item) return;
  unsigned generation = generation_;
  if (decision != Decision::Buy) {
    StoreItem copy = *item;
    auto reason = decision == Decision::Cancel ? StorePurchaseFailure::UserCancelled
                                               : StorePurchaseFailure::PaymentDeclined;
    due_.push_back([this, generation, copy, reason] {
      if (generation == generation_ && listener_) listener_->OnPurchaseFailed(copy, reason);
    });
    return;
  }
  // The signed data goes into the receipt as a string, not as nested JSON, because the signature
  // covers its exact bytes; a reader has to check it over that string before parsing it.
  auto signedData = [&](const std::string& transactionId) -> std::optional<std::string> {
    auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    std::string data = json{
        {"orderId", transactionId},
        {"packageName", kPackage},
        {"productId", q.productId},
        {"purchaseTime", now},
        {"purchaseState", 0},
        {"developerPayload", q.developerPayload},
        {"purchaseToken",
         RandomToken()}}.dump();
    auto signature = Sign(data);
    if (!signature) return std::nullopt;
    return json{{"Payload", json{{"json", data}, {"signature", *signature}}.dump()}}.dump();
  };
  std::string transactionId = "GPA." + RandomDigits(4) + "-" + RandomDigits(4) + "-" +
                              RandomDigits(4) + "-" + RandomDigits(5);
  auto receipt = signedData(transactionId);
  if (!receipt) {
    StoreItem copy = *item;
    due_.push_back([this, generation, copy] {
      if (generation == generation_ && listener_)
        listener_->OnPurchaseFailed(copy, StorePurchaseFailure::SignatureInvalid);
    });
    return;
  }
  // The flag is used up only by a purchase that got this far; a cancelled or declined one leaves
  // it set for the next.
  if (badNextReceipt_) {
    badNextReceipt_ = false;
    *receipt = "{\"Payload\":\"not a receipt\"}";
  }
  // A renewed subscription replaces the one owned.
  std::erase_if(held_, [&](const Held& h) { return h.productId == q.productId; });
  held_.push_back({q.productId, transactionId, *receipt, false});
  // Written before the listener hears of it, so a purchase cut off before its confirmation is
  // found by Load and reported at the next start.
  Save();
  Refresh(*item);
  std::string productId = q.productId;
  due_.push_back([this, generation, productId, transactionId] {
    if (generation != generation_ || !listener_) return;
    StoreItem* it = Find(productId);
    // Skips the report when the item no longer shows this transaction, for example because a
    // confirmation has already used up the purchase.
    if (!it || it->transactionId != transactionId) return;
    StoreItem copy = *it;
    if (listener_->ProcessPurchase(copy) == StoreAnswer::Complete && generation == generation_)
      ConfirmPendingPurchase(productId);
  });
}

// Closes the unconfirmed purchases of the product. A subscription stays in held_ as confirmed and
// keeps its receipt; anything else is erased, which clears the item's receipt and lets it be
// bought again. With nothing to confirm, the file isn't written.
void DesktopStore::ConfirmPendingPurchase(const std::string& productId) {
  StoreItem* item = Find(productId);
  bool changed = false;
  for (auto it = held_.begin(); it != held_.end();) {
    if (it->productId != productId || it->confirmed) {
      ++it;
      continue;
    }
    changed = true;
    if (item && item->kind == StoreProduct::Kind::Subscription) {
      it->confirmed = true;  // owned: restores find it
      ++it;
    } else {
      it = held_.erase(it);
    }
  }
  if (changed) Save();
  if (item) Refresh(*item);
}

// Reports no purchases itself: owned subscriptions already have their receipts on the items from
// the start. The answer, at a later Poll, is whether the store is started at that moment.
void DesktopStore::RestoreTransactions(std::function<void(bool)> done) {
  unsigned generation = generation_;
  due_.push_back([this, generation, done = std::move(done)] {
    if (generation == generation_ && done) done(started_);
  });
}

// held_ may stay as it is, since the next successful start loads it anew from the file.
void DesktopStore::Release() {
  ++generation_;
  listener_ = nullptr;
  started_ = false;
  items_.clear();
  question_.reset();
  due_.clear();
}

void DesktopStore::Poll() {
  if (paused_ || due_.empty()) return;
  // Moved out of the queue before it runs, since the job may add to due_ or clear it.
  auto next = std::move(due_.front());
  due_.pop_front();
  next();
}

void ScriptedStore::QueueAnswer(Decision decision, int times) {
  for (int i = 0; i < times; ++i)
    answers_.push_back(decision);
}

// Queued answers go first, in order, then the fallback. With neither, the question stays open
// until Answer is called. An answer given here runs inside InitiatePurchase, yet the listener
// still hears of it at a later Poll.
void ScriptedStore::OnQuestion() {
  std::optional<Decision> d = fallback;
  if (!answers_.empty()) {
    d = answers_.front();
    answers_.pop_front();
  }
  if (d) Answer(*d);
}

}  // namespace platform
