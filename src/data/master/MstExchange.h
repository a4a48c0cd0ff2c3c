#pragma once

#include <memory>
#include <string>

#include "data/master/GachaRecords.h"
#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// One exchange-shop event.
class MstExchange : public mallowfen::IJsonBasedObject {
 public:
  int eventId = 0;
  int exchangeType = 0;  // 3: prices in emeralds; other kinds: in coins
  std::string dispDt;
  std::string imageUrl;
  // The goods, from the key "goodsList"; always there, empty without the key.
  std::shared_ptr<ExchangeGoodsList> goodsList = std::make_shared<ExchangeGoodsList>();

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

extern template class mallowfen::JSonBasedList<MstExchange>;
class MstExchangeList : public mallowfen::JSonBasedList<MstExchange> {
 public:
  MstExchangeList() : JSonBasedList("mstExchangeList") {}
  std::shared_ptr<MstExchange> FindById(int id) const;
};
