/*
 * Declares the exchange query and the two lists that its Parse fills.
 */
#pragma once

#include <memory>
#include <string>

#include "api/protocol/Protocol.h"
#include "data/master/MstExchange.h"
#include "data/model/userIdolCard.h"

namespace mallowfen::protocol {

// The exchange shop.
class getExchangeInfo : public Protocol {
 public:
  getExchangeInfo();

  // Both lists start out null and are set by Parse alone.
  std::shared_ptr<userHoldCardList> UserHoldCards;
  std::shared_ptr<MstExchangeList> mstExchangeList;

  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
