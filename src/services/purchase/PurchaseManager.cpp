/*
 * Drives one purchase or restore at a time through asynchronous answers from the game server and
 * the store, with isBusy as the lock and buyState telling the two apart. A purchase runs from
 * DeclarePurchase through OnDeclare and BuyProductID to the store, which reports back to
 * ProcessPurchase or OnPurchaseFailed; its paths end in FinishPurchase, those of a restore in
 * EndRestore. The server's transaction id travels as the developer payload and ties a store report
 * to the running purchase. Receipts are written to the pending list before they are sent, so a
 * lost reply does not lose a paid purchase.
 */
#include "services/purchase/PurchaseManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>
#include <nlohmann/json.hpp>
#include <utility>

#include "api/Client.h"
#include "api/Reply.h"
#include "api/protocol/cancelPurchase.h"
#include "api/protocol/declarePurchase.h"
#include "api/protocol/purchase.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/model/androidPurchase.h"
#include "data/model/androidSavePurchase.h"
#include "data/model/userInfo.h"
#include "engine/scene/Ref.h"
#include "platform/Reachability.h"
#include "services/IndicatorService.h"

namespace {

using Protocol = ClientBase::ProtocolPtr;

// The server's results: 10 is not settled yet (the receipt stays pending),
// other positive values settle it (1 credited now, 2 credited before, 3
// refused). A missing or unknown value is treated as not settled.
bool Settled(int status) {
  return status > 0 && status != 10;
}

// Accepts text only when the whole of it is a number above zero: "42" gives 42, while "42x", "-5",
// "0" and "" give none. The limit of 18 characters keeps any accepted value within int64_t, whose
// largest value has 19 digits.
std::optional<int64_t> PositiveInteger(const std::string& text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
  return value;
}

// The developer payload of the store's signed purchase data, or "".
std::string DeveloperPayload(const std::string& json) {
  // With exceptions turned off, broken JSON yields a discarded value that is not an object, so it
  // takes the same exit as JSON of the wrong shape.
  auto j = nlohmann::json::parse(json, nullptr, false);
  if (!j.is_object()) return "";
  auto it = j.find("developerPayload");
  return it != j.end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace

std::string PurchaseManager::PurchaseData::ToString() const {
  return "productId : " + productId + " | price : " + price + " | title : " + title;
}

// The match is exact and case-sensitive. A code outside the table gets 1, the same region as
// "JPY", so "USD" gives 1 and "TWD" gives 3.
int PurchaseManager::CountryTypeOf(const std::string& code) {
  static const std::pair<const char*, int> kTable[] = {
      {"JPY", 1}, {"TWD", 3}, {"HKD", 4}, {"THB", 5},  {"SGD", 6},
      {"IDR", 7}, {"PHP", 8}, {"INR", 9}, {"VND", 10},
  };
  for (const auto& [name, type] : kTable)
    if (code == name) return type;
  return 1;
}

// Unwraps two layers of JSON: the outer object's "Payload" is itself JSON text holding "json" and
// "signature". Missing or non-string fields stay empty and are caught by later checks, so callers
// get either both parts filled or none. The signature is only extracted here, not verified.
std::optional<PurchaseManager::Payload> PurchaseManager::ReadReceipt(const std::string& text) {
  if (text.empty() || text.size() > kMaxReceiptBytes) return std::nullopt;
  auto outer = nlohmann::json::parse(text, nullptr, false);
  if (!outer.is_object()) return std::nullopt;
  Receipt receipt;
  if (auto it = outer.find("Payload"); it != outer.end() && it->is_string())
    receipt.Payload = it->get<std::string>();
  auto inner = nlohmann::json::parse(receipt.Payload, nullptr, false);
  if (!inner.is_object()) return std::nullopt;
  Payload payload;
  if (auto it = inner.find("json"); it != inner.end() && it->is_string())
    payload.json = it->get<std::string>();
  if (auto it = inner.find("signature"); it != inner.end() && it->is_string())
    payload.signature = it->get<std::string>();
  if (payload.json.empty() || payload.signature.empty()) return std::nullopt;
  return payload;
}

platform::Store& PurchaseManager::store() const {
  return platform::Store::Shared();
}

void PurchaseManager::Awake() {
  PurchaseService::Register(this);
  registered_ = true;
}

void PurchaseManager::OnDestroy() {
  // Only its own registration is withdrawn; if another object has registered since, that one stays
  // in place.
  if (registered_ && PurchaseService::Instance() == this) PurchaseService::Register(nullptr);
  registered_ = false;
  // A start still under way counts too, because controller_ is set only once the store reports
  // success, though the store already holds this object as its listener.
  if (controller_ || initPurchaseState == InitializeState::Initializing) store().Release();
}

void PurchaseManager::Update() {
  store().Poll();
}

bool PurchaseManager::HasNetworkConnection() const {
  return platform::Reachability::Shared().IsReachable();
}

// --- starting the store

void PurchaseManager::Initialize() {
  if (controller_ && extensions_) {
    // Started already: what a login credited since is confirmed now rather
    // than left for the next start.
    ConfirmCredited();
    return;
  }
  buyState = BuyState::NONE;
  initPurchaseState = InitializeState::Initializing;
  std::vector<platform::StoreProductDefinition> products;
  if (MasterData* master = MasterData::Instance()) {
    // Product type 1 is a consumable; every other type value is started as a subscription.
    for (const auto& [id, type] : master->GetProductList())
      products.push_back({id, type == 1 ? platform::StoreProduct::Kind::Consumable
                                        : platform::StoreProduct::Kind::Subscription});
  }
  store().Initialize(std::move(products), this);
}

// The pointers are set before ConfirmCredited, which would otherwise discard the credited ids
// unused. doCan_ comes last and opens DeclarePurchase. The price region comes from the first
// product that has a currency code: with codes "", "TWD", "HKD" it is 3, and with none it is 1.
void PurchaseManager::OnInitialized() {
  initPurchaseState = InitializeState::Successful;
  controller_ = &store();
  extensions_ = &store();
  purchaseDatas_.clear();
  bool picked = false;
  for (const platform::StoreItem& item : controller_->products()) {
    purchaseDatas_.push_back({item.productId, item.localizedPriceString, item.localizedTitle});
    if (!picked && !item.isoCurrencyCode.empty()) {
      countryType_ = CountryTypeOf(item.isoCurrencyCode);
      picked = true;
    }
  }
  if (!picked) countryType_ = 1;
  ConfirmCredited();
  doCan_ = true;
}

void PurchaseManager::OnInitializeFailed(platform::StoreStartFailure) {
  initPurchaseState = InitializeState::Failure;
  doCan_ = false;
}

void PurchaseManager::OnInitializeFailed(platform::StoreStartFailure reason, const std::string&) {
  OnInitializeFailed(reason);
}

// Empties the shared id list before doing anything else, so a later call does not repeat these
// ids. Ids without a matching store product are passed over.
void PurchaseManager::ConfirmCredited() {
  std::vector<std::string> ids = std::move(transactionIds_);
  transactionIds_ = {};
  if (!controller_) return;
  for (const std::string& id : ids) {
    for (const platform::StoreItem& item : controller_->products()) {
      if (!id.empty() && item.transactionId == id) {
        // The copy stays valid even if confirming changes the product list being walked.
        platform::StoreItem copy = item;
        ConfirmPendingPurchase(copy);
        break;
      }
    }
  }
}

// False means the store was not asked at all. True means only that the request was made, since the
// store's own outcome is not looked at.
bool PurchaseManager::ConfirmPendingPurchase(const platform::StoreItem& product) {
  if (!controller_ || !extensions_ || !HasNetworkConnection()) return false;
  controller_->ConfirmPendingPurchase(product.productId);
  return true;
}

void PurchaseManager::Clear() {
  if (controller_ || initPurchaseState == InitializeState::Initializing) store().Release();
  controller_ = nullptr;
  extensions_ = nullptr;
  purchaseDatas_ = {};
  transactionIds_ = {};
}

// --- a purchase

bool PurchaseManager::DeclarePurchase(int shopType, int goodsId, const std::string& product,
                                      OnPurchaseFinishDelegate onFinish) {
  // One lock serves purchases and restores, so neither can replace the ids and callbacks the other
  // is waiting on.
  if (!doCan_ || isBusy) return false;
  productId = product;
  onPurchaseFinish = std::move(onFinish);
  // Forgets the previous purchase's store transaction, so that ProcessPurchase compares reports
  // against this purchase only.
  sentTransaction_.clear();
  Client* client = Client::Instance();
  if (!client) return false;
  bool sent = client->DeclarePurchase(shopType, goodsId, countryType_,
                                      Reply(this, &PurchaseManager::OnDeclare));
  if (!sent) return false;
  buyState = BuyState::BUY;
  isBusy = true;
  if (IndicatorService* indicator = IndicatorService::Instance()) indicator->Show(1.0f);
  return true;
}

void PurchaseManager::OnDeclare(ClientBase::RESULTTYPE result,
                                std::shared_ptr<mallowfen::protocol::declarePurchase> reply) {
  if (result != ClientBase::SUCCESS) return FinishPurchase(PurchaseResult::FAILED, result, reply);
  if (!reply || reply->purchaseTransactionId <= 0) {
    // Nothing declared that could be withdrawn, and no id to buy with.
    return FinishPurchase(PurchaseResult::FAILED, ClientBase::API_FIALED, reply);
  }
  // Has to be stored before BuyProductID, which hands it to the store as payload. From here on the
  // server knows the purchase, so a failure goes through Withdraw rather than straight to
  // FinishPurchase.
  purchaseTransactionId = reply->purchaseTransactionId;
  if (BuyProductID(productId) != BuyFailureReason::None) Withdraw(PurchaseResult::FAILED);
}

// None means the store purchase was started, not that it was paid; the outcome arrives in
// ProcessPurchase or OnPurchaseFailed. Exceptions become Unknown, so OnDeclare can still withdraw
// the declared id.
PurchaseManager::BuyFailureReason PurchaseManager::BuyProductID(const std::string& id) {
  try {
    if (!controller_ || !extensions_) {
      switch (initPurchaseState) {
        case InitializeState::NotInitialization:
          return BuyFailureReason::NotInitialization;
        case InitializeState::Initializing:
          return BuyFailureReason::Initializing;
        // Clear leads here: it drops both pointers but leaves the state at Successful.
        case InitializeState::Successful:
          return BuyFailureReason::Unknown;
        case InitializeState::Failure:
          return BuyFailureReason::NotInitialization;
      }
      return BuyFailureReason::Unknown;
    }
    const platform::StoreItem* item = controller_->WithId(id);
    if (!item || !item->availableToPurchase) return BuyFailureReason::UnknownItem;
    if (!HasNetworkConnection()) return BuyFailureReason::NetworkUnavailable;
    // ProcessPurchase compares this text with the payload in the receipt, so both must be
    // formatted alike: id 7 travels as "7".
    controller_->InitiatePurchase(id, std::to_string(purchaseTransactionId));
    return BuyFailureReason::None;
  } catch (const std::exception&) {
    return BuyFailureReason::Unknown;
  }
}

bool PurchaseManager::SetPorduct(const platform::StoreItem& product) {
  auto payload = ReadReceipt(product.receipt);
  if (!payload) return false;
  androidPurchaseData = std::make_shared<androidPurchase>();
  androidPurchaseData->purchaseTransactionId = purchaseTransactionId;
  androidPurchaseData->signature = payload->signature;
  androidPurchaseData->purchaseResultJson = payload->json;
  return true;
}

// Every path answers Pending, which leaves the store purchase open until ConfirmPendingPurchase is
// called. Reports can also arrive with no purchase running; those are saved but not sent.
platform::StoreAnswer PurchaseManager::ProcessPurchase(const platform::StoreItem& product) {
  try {
    auto payload = ReadReceipt(product.receipt);
    if (!payload) {
      // Never credited, so never confirmed: the store keeps it pending.
      if (isBusy && buyState == BuyState::BUY && product.productId == productId)
        Withdraw(PurchaseResult::FAILED);
      return platform::StoreAnswer::Pending;
    }
    const std::string developerPayload = DeveloperPayload(payload->json);
    // Product and payload must both match, because the same product may be reported from an
    // earlier purchase. With id 7 running, a receipt with payload "6" is saved under 6 and not
    // sent, and the running purchase goes on waiting.
    const bool current = isBusy && buyState == BuyState::BUY && product.productId == productId &&
                         developerPayload == std::to_string(purchaseTransactionId);
    // Whatever state the pipeline is in, a paid purchase is kept until the
    // server has credited it: saved here, sent now or with the next login.
    int64_t declared = PositiveInteger(developerPayload).value_or(purchaseTransactionId);
    // Saving comes before sending, so the receipt is already on record if the game stops before
    // the reply.
    SavePending(declared, *payload, product.transactionId);
    if (!current || product.transactionId == sentTransaction_)
      return platform::StoreAnswer::Pending;
    // Noted before the send, so a repeated report of this transaction stops at the check above.
    sentTransaction_ = product.transactionId;
    SetPorduct(product);
    Client* client = Client::Instance();
    bool sent = client && client->Purchase(false, nullptr, androidPurchaseData,
                                           Reply(this, &PurchaseManager::OnPurchase));
    // The saved record is left alone here; only this attempt ends as failed.
    if (!sent) FinishPurchase(PurchaseResult::FAILED, ClientBase::SUCCESS, nullptr);
    return platform::StoreAnswer::Pending;
  } catch (const std::exception&) {
    if (isBusy) Withdraw(PurchaseResult::FAILED);
    return platform::StoreAnswer::Pending;
  }
}

void PurchaseManager::OnPurchase(ClientBase::RESULTTYPE result,
                                 std::shared_ptr<mallowfen::protocol::purchase> reply) {
  if (result != ClientBase::SUCCESS) return FinishPurchase(PurchaseResult::FAILED, result, reply);
  if (!reply || !reply->distAndroidPurchaseResult) {
    // No word on the receipt: it stays pending here and at the store.
    return FinishPurchase(PurchaseResult::SUCCESS, ClientBase::SUCCESS, reply);
  }
  const auto& credited = *reply->distAndroidPurchaseResult;
  if (Settled(credited.status)) {
    androidSavePurchaseList& pending = PendingList();
    // The signature in the reply picks the record, not the running purchase's id. A status of 10
    // skips this block and leaves the record in the list.
    if (auto record = pending.FindBySignature(credited.signature)) {
      auto& list = pending.androidSavePurchases;
      list.erase(std::find(list.begin(), list.end(), record));
      pending.SavePurchaseList();
    }
  }
  if (controller_) {
    if (const platform::StoreItem* item = controller_->WithId(productId)) {
      // Copied so that the item does not depend on the store's own list while it is being
      // confirmed.
      platform::StoreItem copy = *item;
      ConfirmPendingPurchase(copy);
    }
  }
  FinishPurchase(PurchaseResult::SUCCESS, ClientBase::SUCCESS, reply);
}

// A cancel by the user is reported as CANCEL and other failures as FAILED, but both withdraw the
// declared id from the server before the caller is told.
void PurchaseManager::OnPurchaseFailed(const platform::StoreItem&,
                                       platform::StorePurchaseFailure reason) {
  if (!isBusy) return;  // no purchase of this run waits for it
  if (reason == platform::StorePurchaseFailure::UserCancelled) {
    Withdraw(PurchaseResult::CANCEL);
  } else if (buyState == BuyState::BUY) {
    Withdraw(PurchaseResult::FAILED);
  }
}

// The chosen result is bound into the reply handler, so it survives the round trip to the server.
// When nothing could be sent no reply will come, and the purchase ends here; otherwise isBusy
// would stay set and block later ones.
void PurchaseManager::Withdraw(PurchaseResult purchaseResult) {
  Client* client = Client::Instance();
  bool sent = client && client->CancelPurchase(
                            purchaseTransactionId,
                            Reply(this, &PurchaseManager::OnCancelPurchase, purchaseResult));
  if (!sent) FinishPurchase(purchaseResult, ClientBase::SUCCESS, nullptr);
}

void PurchaseManager::OnCancelPurchase(ClientBase::RESULTTYPE result,
                                       std::shared_ptr<mallowfen::protocol::cancelPurchase> message,
                                       PurchaseResult purchaseResult) {
  // A failed withdrawal does not alter purchaseResult; the caller sees it only in the second
  // argument.
  FinishPurchase(purchaseResult, result, std::move(message));
}

void PurchaseManager::FinishPurchase(PurchaseResult purchaseResult, ClientBase::RESULTTYPE result,
                                     Protocol protocol) {
  if (IndicatorService* indicator = IndicatorService::Instance()) indicator->Hide();
  // Released before the callback runs, so the callback can start the next purchase itself.
  isBusy = false;
  if (onPurchaseFinish) {
    // Calls a copy, because a callback that starts another purchase assigns onPurchaseFinish while
    // the function is still running.
    OnPurchaseFinishDelegate finish = onPurchaseFinish;
    finish(purchaseResult, result, std::move(protocol));
  }
}

// --- pending receipts

androidSavePurchaseList& PurchaseManager::PendingList() {
  userInfo& info = *GameData::Instance()._userInfo;
  if (!info.androidSavePurchaseList)
    info.androidSavePurchaseList = std::make_shared<androidSavePurchaseList>();
  if (auto text = info.androidSavePurchaseList->LoadPurchaseList(); text && !text->empty()) {
    if (auto fromFile = androidSavePurchaseList::FromJson(*text))
      info.androidSavePurchaseList = fromFile;
  }
  return *info.androidSavePurchaseList;
}

void PurchaseManager::SavePending(int64_t declared, const Payload& payload,
                                  const std::string& storeTransactionId) {
  androidSavePurchaseList& pending = PendingList();
  // Keeps repeated reports of one transaction to a single record. An empty transaction id cannot
  // be matched, so such a receipt is added each time.
  if (!storeTransactionId.empty() && pending.FindByTransactionId(storeTransactionId)) return;
  auto record = std::make_shared<androidSavePurchase>();
  record->purchaseTransactionId = declared;
  record->signature = payload.signature;
  record->purchaseResultJson = payload.json;
  record->transactionId = storeTransactionId;
  pending.androidSavePurchases.push_back(record);
  pending.SavePurchaseList();
}

// --- restore

void PurchaseManager::OnRestore(OnRestoreFinishDelegate onFinish) {
  if (!onFinish || isBusy) return;
  isBusy = true;
  onRestoreFinish = std::move(onFinish);
  buyState = BuyState::RESTORE;
  if (!controller_ || !extensions_ || !HasNetworkConnection())
    return EndRestore(RestoreResult::FAILD_API, ClientBase::SUCCESS, nullptr);
  // The store may answer after this object is gone; the reference then gives null and the answer
  // is dropped.
  engine::Ref<PurchaseManager> self(this);
  extensions_->RestoreTransactions([self](bool) {
    if (PurchaseManager* m = self.get()) m->OnRestored();
  });
}

void PurchaseManager::OnRestored() {
  if (!controller_) return EndRestore(RestoreResult::FAILD_API, ClientBase::SUCCESS, nullptr);
  // Works on its own copy of the products, since confirming one calls back into the store that
  // owns the list.
  std::vector<platform::StoreItem> items = controller_->products();
  for (const platform::StoreItem& item : items) {
    if (item.kind == platform::StoreProduct::Kind::Subscription) {
      if (!item.hasReceipt()) continue;
      // The first subscription with a receipt takes over and ends the walk; its reply finishes the
      // restore. With consumable A, subscription B and consumable C all holding receipts, A is
      // handled, B is sent and C is not reached.
      return RestoreProduct(item);
    }
    if (!item.hasReceipt()) continue;
    // A consumable the store still holds is confirmed only when its receipt
    // is safe in the pending file; otherwise it is saved and stays pending.
    if (PendingList().FindByTransactionId(item.transactionId)) {
      ConfirmPendingPurchase(item);
    } else if (auto payload = ReadReceipt(item.receipt)) {
      // No purchase is running here to lend its id, so an unusable payload is recorded as 0.
      int64_t declared = PositiveInteger(DeveloperPayload(payload->json)).value_or(0);
      SavePending(declared, *payload, item.transactionId);
    }
  }
  // Reached when no subscription had a receipt, even if consumables were saved or confirmed on the
  // way.
  EndRestore(RestoreResult::FAILD_API, ClientBase::SUCCESS, nullptr);
}

// Sends the receipt with the first argument true, where ProcessPurchase passes false. The product
// id is bound to the reply because productId belongs to purchases and may name another product.
void PurchaseManager::RestoreProduct(const platform::StoreItem& product) {
  if (!SetPorduct(product))
    return EndRestore(RestoreResult::FAILD_API, ClientBase::SUCCESS, nullptr);
  Client* client = Client::Instance();
  bool sent = client &&
              client->Purchase(true, nullptr, androidPurchaseData,
                               Reply(this, &PurchaseManager::OnRestorePurchase, product.productId));
  if (!sent) EndRestore(RestoreResult::FAILD_API, ClientBase::SUCCESS, nullptr);
}

void PurchaseManager::OnRestorePurchase(ClientBase::RESULTTYPE result,
                                        std::shared_ptr<mallowfen::protocol::purchase> message,
                                        std::string id) {
  if (result != ClientBase::SUCCESS)
    return EndRestore(RestoreResult::FAILD_API, result, std::move(message));
  // Confirmed only after the server call succeeded; on failure the store purchase stays open. The
  // product is looked up again by id, as the store may have been cleared while waiting.
  if (controller_) {
    if (const platform::StoreItem* item = controller_->WithId(id)) {
      platform::StoreItem copy = *item;
      ConfirmPendingPurchase(copy);
    }
  }
  EndRestore(RestoreResult::SUCCESS, result, std::move(message));
}

// Both the lock and buyState are reset before the callback, which is called through a copy so that
// it may start a new restore or purchase.
void PurchaseManager::EndRestore(RestoreResult restoreResult, ClientBase::RESULTTYPE result,
                                 Protocol protocol) {
  isBusy = false;
  buyState = BuyState::NONE;
  if (onRestoreFinish) {
    OnRestoreFinishDelegate finish = onRestoreFinish;
    finish(restoreResult, result, std::move(protocol));
  }
}
