#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/protocol/Protocol.h"

namespace mallowfen::protocol {

// The login: sends the accepted terms versions and the store receipts still
// waiting, and receives the token, the login-bonus flags, the master-data
// groups to download and the server's results for the receipts.
class login : public Protocol {
 public:
  login();

  // 0, or why Create failed: -1 the common part, -2 the login keys.
  int errorCode() const { return errorCode_; }
  // The master-data groups to download; null when the reply had none.
  std::shared_ptr<std::vector<int>> masterGroupIdList;

  bool Create() override;
  bool Parse(const JSONObjectPtr& jsonobj) override;

  // Adds "androidPurchaseList" with the pending store receipts. False when
  // the pending file could not be read: it is then deleted and the list
  // goes out empty.
  bool SetPurchase();

 private:
  int errorCode_ = 0;
};

}  // namespace mallowfen::protocol
