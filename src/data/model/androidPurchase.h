#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/JSonBasedList.h"
#include "foundation/RecordJson.h"

// Store purchases forwarded to the server and the server's crediting results.
// Receipts and signatures are never written to any log: the debugging texts
// give their lengths only.

// A Google Play purchase to forward.
class androidPurchase : public mallowfen::IJsonBasedObject {
 public:
  int64_t purchaseTransactionId = 0;
  std::string signature = "<N/A>";
  std::string purchaseResultJson = "{}";  // stored without any backslash

  bool ParseJSON(const recordjson::Json& jo) override;
  recordjson::Json CreateJSON() const;
  bool Match(const androidPurchase& other) const { return signature == other.signature; }
  std::string ToString() const;
};

// The server's result for one Google Play receipt. status 1 credited now,
// 10 still waiting, anything else settled.
class DistAndroidPurchaseResult : public mallowfen::IJsonBasedObject {
 public:
  std::string signature;
  int status = 0;
  bool isSandBox = false;
  int distType = 0;
  int distCnt = 0;

  bool ParseJSON(const recordjson::Json& jo) override;
  std::string ToString() const;
};

// An App Store purchase to forward.
class iosPurchase : public mallowfen::IJsonBasedObject {
 public:
  int64_t purchaseTransactionId = 0;
  std::string receipt;

  bool ParseJSON(const recordjson::Json& jo) override;
  recordjson::Json CreateJSON() const;
  bool Match(const iosPurchase& other) const { return receipt == other.receipt; }
  std::string ToString() const;
};

class DistIosPurchaseResult : public mallowfen::IJsonBasedObject {
 public:
  std::string receipt;
  int status = 0;
  bool isSandBox = false;
  int distType = 0;
  int distCnt = 0;

  bool ParseJSON(const recordjson::Json& jo) override;
  std::string ToString() const;
};

extern template class mallowfen::JSonBasedList<androidPurchase>;
class androidPurchaseList : public mallowfen::JSonBasedList<androidPurchase> {
 public:
  androidPurchaseList() : JSonBasedList("androidPurchaseList") {}
  std::shared_ptr<androidPurchase> FindBySignature(const std::string& signature) const;
  // Rebuilds the list from its own records and writes it to the data folder.
  bool SavePurchaseList();
};

extern template class mallowfen::JSonBasedList<DistAndroidPurchaseResult>;
class DistAndroidPurchaseResultList : public mallowfen::JSonBasedList<DistAndroidPurchaseResult> {
 public:
  DistAndroidPurchaseResultList() : JSonBasedList("DistAndroidPurchaseResultList") {}
  std::shared_ptr<DistAndroidPurchaseResult> FindBySignature(const std::string& signature) const;
};

extern template class mallowfen::JSonBasedList<iosPurchase>;
class iosPurchaseList : public mallowfen::JSonBasedList<iosPurchase> {
 public:
  iosPurchaseList() : JSonBasedList("iosPurchaseList") {}
  std::shared_ptr<iosPurchase> FindByReceipt(const std::string& receipt) const;
  bool SavePurchaseList();
};

extern template class mallowfen::JSonBasedList<DistIosPurchaseResult>;
class DistIosPurchaseResultList : public mallowfen::JSonBasedList<DistIosPurchaseResult> {
 public:
  DistIosPurchaseResultList() : JSonBasedList("DistIosPurchaseResultList") {}
  std::shared_ptr<DistIosPurchaseResult> FindByReceipt(const std::string& receipt) const;
};
