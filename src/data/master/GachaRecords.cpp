/*
 * Fills the gacha and exchange records from JSON objects, reading each field by its name in the
 * message. Every ParseJSON here returns false for a null object before touching the record, so
 * earlier values stay. The page record also reads a nested list, whose elements parse themselves,
 * and it can be copied from another page.
 */
#include "data/master/GachaRecords.h"

#include <exception>

#include "foundation/JSonBasedListImpl.h"

// Generates the list's member code for this record in this unit, which is why the Impl header is
// included above and ExchangeGoods must be a complete type here.
template class mallowfen::JSonBasedList<ExchangeGoods>;

using namespace recordjson;

bool winPrize::ParseJSON(const Json& json) {
  if (!json) return false;
  prizeId = Int(json, "prizeId");
  isNew = Bool(json, "isNew");
  expectationType = Int(json, "expectationType");
  return true;
}

bool GachaReward::ParseJSON(const Json& json) {
  if (!json) return false;
  rewardType = Int(json, "rewardType");
  rewardId = Int(json, "rewardId");
  rewardCnt = Int(json, "rewardCnt");
  description = Str(json, "description");
  return true;
}

bool gachaDetail::keyGoods::ParseJSON(const Json& json) {
  if (!json) return false;
  keyGoodsId = Int(json, "keyGoodsId");
  suicidePctg = Int(json, "suicidePctg");
  return true;
}

bool gachaDetail::ParseJSON(const Json& json) {
  if (!json) return false;
  gachaTitle = Str(json, "gachaTitle");
  contentsTitle = Str(json, "contentsTitle");
  contentsBody = Str(json, "contentsBody");
  spanTitle = Str(json, "spanTitle");
  spanBody = Str(json, "spanBody");
  keyGoodsTitle = Str(json, "keyGoodsTitle");
  probabilityTitle = Str(json, "probabilityTitle");
  probabilityBody = Str(json, "probabilityBody");
  goodsTitle = Str(json, "goodsTitle");
  goodsBody = Str(json, "goodsBody");
  attentionTitle = Str(json, "attentionTitle");
  attentionBody = Str(json, "attentionBody");
  // A page without featured cards reads its texts but reports false.
  if (!Has(json, "keyGoodsList")) return false;
  // A fresh vector is made for each parse, so any holder of the previous list keeps it unchanged.
  keyGoodsList = std::make_shared<std::vector<std::shared_ptr<keyGoods>>>();
  for (const Json& element : Elements(Field(json, "keyGoodsList"))) {
    auto goods = std::make_shared<keyGoods>();
    // One null element fails the whole page; the texts and the cards read before it stay in the
    // record.
    if (!goods->ParseJSON(element)) return false;
    keyGoodsList->push_back(goods);
  }
  return true;
}

// Despite its name, `to` is the source, and this record is overwritten.
void gachaDetail::Copy(const gachaDetail& to) {
  gachaTitle = to.gachaTitle;
  contentsTitle = to.contentsTitle;
  contentsBody = to.contentsBody;
  spanTitle = to.spanTitle;
  spanBody = to.spanBody;
  keyGoodsTitle = to.keyGoodsTitle;
  probabilityTitle = to.probabilityTitle;
  probabilityBody = to.probabilityBody;
  goodsTitle = to.goodsTitle;
  goodsBody = to.goodsBody;
  attentionTitle = to.attentionTitle;
  attentionBody = to.attentionBody;
  // The vector is new but its pointers are shared, so a change to a card shows in both pages,
  // while adding or removing one does not. A source without a list gives an empty list here, not a
  // null one. `to` must be a different record, as this list is replaced before the source's is
  // read.
  keyGoodsList = std::make_shared<std::vector<std::shared_ptr<keyGoods>>>();
  if (to.keyGoodsList) *keyGoodsList = *to.keyGoodsList;
}

bool ExchangeGoods::ParseJSON(const Json& json) {
  if (!json) return false;
  goodsId = Int(json, "goodsId");
  rewardType = Int(json, "rewardType");
  rewardId = Int(json, "rewardId");
  rewardCnt = Int(json, "rewardCnt");
  costType = Int(json, "costType");
  price = Int(json, "price");
  newFlg = Int(json, "newFlg");
  return true;
}
