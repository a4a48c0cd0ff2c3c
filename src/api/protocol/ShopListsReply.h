#pragma once

#include <memory>

#include "api/protocol/Protocol.h"
#include "api/protocol/ProtocolRead.h"
#include "data/master/MstShopCardExpUpTicket.h"
#include "data/master/MstShopCoin.h"
#include "data/master/MstShopGbtItem.h"
#include "data/master/MstShopHeartItem.h"
#include "data/master/MstShopSubscriptionItem.h"
#include "foundation/JSONObject.h"

namespace mallowfen::protocol {

// The shop's goods lists, which getMstShop answers and purchase answers again
// after a delivery.
struct ShopListsReply {
  std::shared_ptr<MstShopCoinList> mstShopCoinList;
  std::shared_ptr<MstShopHeartItemList> mstShopHeartItemList;
  std::shared_ptr<MstShopCardExpUpTicketList> mstShopCardExpUpTicketList;
  std::shared_ptr<MstShopGbtItemList> mstShopGbtItemList;
  std::shared_ptr<MstShopSubscriptionItemList> mstShopSubscriptionItemList;

 protected:
  // A list is replaced only when the reply carries its key.
  void ReadShopLists(const JSONObjectPtr& j) {
    if (j->HasField("mstShopCoinList"))
      mstShopCoinList = read::IfPresent<MstShopCoinList>(j, "mstShopCoinList");
    if (j->HasField("mstShopHeartItemList"))
      mstShopHeartItemList = read::IfPresent<MstShopHeartItemList>(j, "mstShopHeartItemList");
    if (j->HasField("mstShopCardExpUpTicketList"))
      mstShopCardExpUpTicketList =
          read::IfPresent<MstShopCardExpUpTicketList>(j, "mstShopCardExpUpTicketList");
    if (j->HasField("mstShopGbtItemList"))
      mstShopGbtItemList = read::IfPresent<MstShopGbtItemList>(j, "mstShopGbtItemList");
    if (j->HasField("mstShopSubscriptionItemList"))
      mstShopSubscriptionItemList =
          read::IfPresent<MstShopSubscriptionItemList>(j, "mstShopSubscriptionItemList");
  }
};

// The goods lists a reply carries (getMstShop, purchase), or none for any
// other message.
inline const ShopListsReply* ShopListsOf(const Protocol* message) {
  return dynamic_cast<const ShopListsReply*>(message);
}

}  // namespace mallowfen::protocol
