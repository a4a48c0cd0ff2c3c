#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Store receipts that the server has not credited yet. They live in the
// encrypted file "androidSavePurchaseList" of the data folder as
// {"androidSavePurchases":[{"purchaseTransactionId":…,"signature":…,
// "purchaseResultJson":…,"transactionId":…},…]} and go out with every login.

class androidSavePurchase {
 public:
  int64_t purchaseTransactionId = 0;
  std::string signature;
  std::string purchaseResultJson;
  std::string transactionId;
};

class androidSavePurchaseList {
 public:
  static constexpr const char* name = "androidSavePurchaseList";

  std::vector<std::shared_ptr<androidSavePurchase>> androidSavePurchases;

  // The file's JSON text (no white space).
  std::string ToJson() const;
  // Reads the records of a file text; keys without a field are ignored and a
  // missing key leaves its field at the default. Unreadable text gives none.
  static std::shared_ptr<androidSavePurchaseList> FromJson(const std::string& text);

  // Writes the file; always true.
  bool SavePurchaseList() const;
  // The decrypted file text, or none when there is no readable file.
  std::optional<std::string> LoadPurchaseList() const;

  std::shared_ptr<androidSavePurchase> FindBySignature(const std::string& signature) const;
  std::shared_ptr<androidSavePurchase> FindByTransactionId(const std::string& transactionId) const;
};
