#pragma once

#include <memory>
#include <string>

#include "api/Protocol.h"
#include "data/master/MstShopCardExpUpTicket.h"
#include "data/master/MstShopCoin.h"
#include "data/master/MstShopGbtItem.h"
#include "data/master/MstShopHeartItem.h"
#include "data/master/MstShopSubscriptionItem.h"

namespace mallowfen::protocol {

// The shop's goods lists.
class getMstShop : public Protocol {
 public:
  getMstShop();

  std::string affiliateBannerUrl;
  std::string affiliateUrl;
  std::shared_ptr<MstShopCoinList> mstShopCoinList;
  std::shared_ptr<MstShopHeartItemList> mstShopHeartItemList;
  std::shared_ptr<MstShopCardExpUpTicketList> mstShopCardExpUpTicketList;
  std::shared_ptr<MstShopGbtItemList> mstShopGbtItemList;
  std::shared_ptr<MstShopSubscriptionItemList> mstShopSubscriptionItemList;

  using Protocol::Create;
  bool Create(int countryType);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
