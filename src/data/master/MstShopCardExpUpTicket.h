/*
 * Declares a shop ticket and its list. The class resembles MstShopGoods but doesn't derive from
 * it, so code that takes goods can't take a ticket.
 */
#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// A card-experience ticket of the shop.
class MstShopCardExpUpTicket : public mallowfen::IJsonBasedObject {
 public:
  int goodsId = 0;
  std::string productId;
  std::string goodsName;
  // Separate from goodsId, which is the number that FindById compares.
  int cardExpUpTicketId = 0;
  int price = 0;
  int distCnt = 0;
  int bonusPctg = 0;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

extern template class mallowfen::JSonBasedList<MstShopCardExpUpTicket>;
class MstShopCardExpUpTicketList : public mallowfen::JSonBasedList<MstShopCardExpUpTicket> {
 public:
  MstShopCardExpUpTicketList() : JSonBasedList("mstShopCardExpUpTicketList") {}
  std::shared_ptr<MstShopCardExpUpTicket> FindById(int goodsId) const;
};
