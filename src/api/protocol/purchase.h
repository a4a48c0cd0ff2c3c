/*
 * Joins the base protocol with ShopListsReply, so one reply gives both the purchase result and the
 * shop lists.
 */
#pragma once

#include <memory>
#include <string>

#include "api/protocol/Protocol.h"
#include "api/protocol/ShopListsReply.h"
#include "data/model/androidPurchase.h"

namespace mallowfen::protocol {

// Delivers a store receipt (or restores a subscription).
class purchase : public Protocol, public ShopListsReply {
 public:
  class DistIosPurchaseResult {
   public:
    std::string receipt;
    int status = 0;
  };
  // The signature tells which receipt the status belongs to; the status is stored as received and
  // is not judged here.
  class DistAndroidPurchaseResult {
   public:
    std::string signature;
    int status = 0;
  };

  purchase();

  // Either pointer can be null after a successful Parse; check before use.
  std::shared_ptr<DistIosPurchaseResult> distIosPurchaseResult;
  std::shared_ptr<DistAndroidPurchaseResult> distAndroidPurchaseResult;

  using Protocol::Create;
  bool Create(bool isRestore, const std::shared_ptr<iosPurchase>& ios,
              const std::shared_ptr<androidPurchase>& android);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
