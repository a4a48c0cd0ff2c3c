#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/JSonBasedList.h"
#include "foundation/RecordJson.h"

// Results of a gacha draw, the descriptive page of a gacha and the goods of
// an exchange-shop event.

// One prize of a draw: a card or icon id by the draw's prize type.
class winPrize : public mallowfen::IJsonBasedObject {
 public:
  int prizeId = 0;
  bool isNew = false;
  int expectationType = 0;  // how the reveal is staged
  bool ParseJSON(const recordjson::Json& json) override;
};

// One bonus reward of a draw.
class GachaReward : public mallowfen::IJsonBasedObject {
 public:
  int rewardType = 0;
  int rewardId = 0;
  int rewardCnt = 0;
  std::string description;
  bool ParseJSON(const recordjson::Json& json) override;
};

class gachaDetail : public mallowfen::IJsonBasedObject {
 public:
  class keyGoods : public mallowfen::IJsonBasedObject {
   public:
    int keyGoodsId = 0;
    int suicidePctg = 0;  // the featured card's rate in 1/100 percent
    bool ParseJSON(const recordjson::Json& json) override;
  };

  std::string gachaTitle;
  std::string contentsTitle;
  std::string contentsBody;
  std::string spanTitle;
  std::string spanBody;
  std::string keyGoodsTitle;
  std::string probabilityTitle;
  std::string probabilityBody;
  std::string goodsTitle;
  std::string goodsBody;
  std::string attentionTitle;
  std::string attentionBody;
  std::shared_ptr<std::vector<std::shared_ptr<keyGoods>>> keyGoodsList;

  bool ParseJSON(const recordjson::Json& json) override;
  // Takes the argument's texts and a new list of its key goods (the entries
  // themselves are shared).
  void Copy(const gachaDetail& to);
};

// One goods item of an exchange-shop event.
class ExchangeGoods : public mallowfen::IJsonBasedObject {
 public:
  int goodsId = 0;
  int rewardType = 0;
  int rewardId = 0;
  int rewardCnt = 0;
  int costType = 0;
  int price = 0;
  int newFlg = 0;
  bool ParseJSON(const recordjson::Json& json) override;
};

extern template class mallowfen::JSonBasedList<ExchangeGoods>;
class ExchangeGoodsList : public mallowfen::JSonBasedList<ExchangeGoods> {
 public:
  ExchangeGoodsList() : JSonBasedList("ExchangeGoodsList") {}
};
