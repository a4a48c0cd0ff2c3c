#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ClientBase.h"
#include "api/PurchaseService.h"
#include "engine/scene/Singleton.h"
#include "platform/Store.h"

class androidPurchase;
class iosPurchase;
class androidSavePurchaseList;
namespace mallowfen::protocol {
class cancelPurchase;
class declarePurchase;
class purchase;
}  // namespace mallowfen::protocol

// The in-app purchase pipeline between the shop, the store and the game's
// server: declare (server id) → buy at the store with that id as payload →
// the store's report is saved as a pending receipt and sent with `purchase`
// → once credited the receipt is removed and the store purchase confirmed.
// Withdrawn purchases go to `cancelPurchase`; receipts that never reached
// the server go out with the next `login`. Long-lived (one instance,
// `Instance()`), registered as the login reply's PurchaseService; it polls
// the store every frame.
//
// Receipts, signatures, payloads and tokens are never logged.
class PurchaseManager : public engine::Singleton<PurchaseManager>,
                        public PurchaseService,
                        public platform::StoreListener {
 public:
  using engine::Singleton<PurchaseManager>::Instance;

  enum class InitializeState : int { NotInitialization = 0, Initializing, Successful, Failure };
  enum class BuyState : int { NONE = 0, BUY, RESTORE };
  enum class BuyFailureReason : int {
    None = 0,
    NotInitialization,
    Initializing,
    UnknownItem,
    NotReceiveMessage,
    NetworkUnavailable,
    NotSupported,
    Unknown
  };
  enum class PurchaseResult : int { SUCCESS = 0, FAILED, CANCEL };
  enum class RestoreResult : int {
    SUCCESS = 0,
    FAILD_INITIALIZE,
    FAILD_NETWORK,
    FAILD_NORESTOREITEM,
    FAILD_API
  };

  using OnPurchaseFinishDelegate =
      std::function<void(PurchaseResult purchaseResult, ClientBase::RESULTTYPE result,
                         ClientBase::ProtocolPtr protocol)>;
  using OnRestoreFinishDelegate =
      std::function<void(RestoreResult restoreResult, ClientBase::RESULTTYPE result,
                         ClientBase::ProtocolPtr protocol)>;

  class PurchaseData {
   public:
    std::string productId;
    std::string price;
    std::string title;
    std::string ToString() const;
  };
  // The store's receipt: {"Payload": "<Payload as JSON text>"}.
  class Receipt {
   public:
    std::string Payload;
  };
  class Payload {
   public:
    std::string json;
    std::string signature;
  };

  // Receipts longer than this are not read.
  static constexpr std::size_t kMaxReceiptBytes = 64 * 1024;

  // Fields in the game's order.
  BuyState buyState = BuyState::NONE;
  InitializeState initPurchaseState = InitializeState::NotInitialization;
  bool isBusy = false;
  int64_t purchaseTransactionId = 0;
  std::shared_ptr<iosPurchase> iosPurchaseData;  // never filled here
  std::shared_ptr<androidPurchase> androidPurchaseData;
  std::string productId;
  OnPurchaseFinishDelegate onPurchaseFinish;
  OnRestoreFinishDelegate onRestoreFinish;

  // Properties.
  platform::Store* controller() const { return controller_; }
  platform::Store* extensions() const { return extensions_; }
  const std::vector<PurchaseData>& purchaseDatas() const { return purchaseDatas_; }
  bool doCan() const { return doCan_; }
  int countryType() const { return countryType_; }

  // PurchaseService: the store transactions the last login credited, and
  // the store start.
  std::vector<std::string>& transactionIds() override { return transactionIds_; }
  // Starts the store once; on a started store it confirms the transactions
  // a login has credited since.
  void Initialize() override;

  bool DeclarePurchase(int shopType, int goodsId, const std::string& productId,
                       OnPurchaseFinishDelegate onPurchaseFinish);
  BuyFailureReason BuyProductID(const std::string& productId);
  void OnRestore(OnRestoreFinishDelegate onRestoreFinish);
  void Clear();
  bool IsInitialized() const { return controller_ && extensions_; }
  bool ConfirmPendingPurchase(const platform::StoreItem& product);
  bool HasNetworkConnection() const;

  // The price region of a store currency code.
  static int CountryTypeOf(const std::string& currencyCode);
  // Reads a store receipt; none when it is too long, not JSON of the
  // expected shape, or lacks the signed data or the signature.
  static std::optional<Payload> ReadReceipt(const std::string& receipt);

  // platform::StoreListener.
  void OnInitialized() override;
  void OnInitializeFailed(platform::StoreStartFailure reason) override;
  void OnInitializeFailed(platform::StoreStartFailure reason, const std::string& message) override;
  platform::StoreAnswer ProcessPurchase(const platform::StoreItem& product) override;
  void OnPurchaseFailed(const platform::StoreItem& product,
                        platform::StorePurchaseFailure reason) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnDeclare(ClientBase::RESULTTYPE result,
                 std::shared_ptr<mallowfen::protocol::declarePurchase> message);
  void OnPurchase(ClientBase::RESULTTYPE result,
                  std::shared_ptr<mallowfen::protocol::purchase> message);
  void Withdraw(PurchaseResult purchaseResult);
  // The withdrawal's reply ends the purchase with `purchaseResult`.
  void OnCancelPurchase(ClientBase::RESULTTYPE result,
                        std::shared_ptr<mallowfen::protocol::cancelPurchase> message,
                        PurchaseResult purchaseResult);
  void FinishPurchase(PurchaseResult purchaseResult, ClientBase::RESULTTYPE result,
                      ClientBase::ProtocolPtr protocol);
  void OnRestored();
  void RestoreProduct(const platform::StoreItem& product);
  // The restored receipt's reply; `id` the product it was read from.
  void OnRestorePurchase(ClientBase::RESULTTYPE result,
                         std::shared_ptr<mallowfen::protocol::purchase> message, std::string id);
  void EndRestore(RestoreResult restoreResult, ClientBase::RESULTTYPE result,
                  ClientBase::ProtocolPtr protocol);
  void ConfirmCredited();
  // Takes the receipt into androidPurchaseData; false when it is unreadable.
  bool SetPorduct(const platform::StoreItem& product);
  // Adds a pending record unless one has the transaction id; saves the file.
  void SavePending(int64_t transactionIdOfServer, const Payload& payload,
                   const std::string& storeTransactionId);
  // The pending list, read again from its file (the file is the truth: a
  // restarted game must not write over the records of an earlier run).
  androidSavePurchaseList& PendingList();
  platform::Store& store() const;

  platform::Store* controller_ = nullptr;
  platform::Store* extensions_ = nullptr;
  std::vector<PurchaseData> purchaseDatas_;
  std::vector<std::string> transactionIds_;
  bool doCan_ = false;
  int countryType_ = 1;
  bool registered_ = false;
  // The store transaction the running purchase has sent (a second report of
  // it is not sent again).
  std::string sentTransaction_;
};
