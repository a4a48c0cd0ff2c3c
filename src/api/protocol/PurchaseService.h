#pragma once

#include <string>
#include <vector>

// What the login reply needs of the purchase pipeline: its list of store
// transactions to confirm, and its start. Implemented by PurchaseManager and
// registered at start-up; with none registered the login reply settles the
// pending receipts and starts nothing.
class PurchaseService {
 public:
  virtual ~PurchaseService() = default;

  // PurchaseManager::transactionIds.
  virtual std::vector<std::string>& transactionIds() = 0;
  // PurchaseManager::Initialize.
  virtual void Initialize() = 0;

  // The registered service, or nullptr. Registering nullptr removes it.
  static PurchaseService* Instance();
  static void Register(PurchaseService* service);
};
