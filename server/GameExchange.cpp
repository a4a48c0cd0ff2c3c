// The exchange shop: its events from content/exchange.json and the trade.
#include "Game.h"

namespace refserver {

using nlohmann::json;

namespace {

constexpr int kEmeraldShop = 3;

// The event and goods of `goodsId`, or nulls.
std::pair<const json*, const json*> FindGoods(const json& events, int goodsId) {
  for (const json& event : events) {
    auto list = event.find("goods");
    if (list == event.end() || !list->is_array()) continue;
    for (const json& goods : *list)
      if (goods.value("goodsId", 0) == goodsId) return {&event, &goods};
  }
  return {nullptr, nullptr};
}

}  // namespace

json Game::getExchangeInfo(Ctx& c) {
  json events = json::array();
  for (const json& e : content_.List("exchangeEvents")) {
    json goods = json::array();
    for (const json& g : e.value("goods", json::array()))
      goods.push_back({{"goodsId", g.value("goodsId", 0)},
                       {"rewardType", g.value("rewardType", 0)},
                       {"rewardId", g.value("rewardId", 0)},
                       {"rewardCnt", g.value("rewardCnt", 0)},
                       {"costType", e.value("exchangeType", 0) == kEmeraldShop ? 2 : 1},
                       {"price", g.value("price", 0)},
                       {"newFlg", g.value("newFlg", 0)}});
    const int eventId = e.value("eventId", 0);
    events.push_back(
        {{"eventId", eventId},
         {"exchangeType", e.value("exchangeType", 0)},
         {"dispDt", e.value("dispDt", "")},
         {"imageUrl", op_.AssetBase() + "exchange/" + std::to_string(eventId) + ".png"},
         {"goodsList", goods}});
  }
  json hold = json::array();
  for (const auto& r : db_.Query(
           "SELECT DISTINCT card_id FROM cards WHERE user_id=? ORDER BY card_id", {c.user->userId}))
    hold.push_back({{"cardId", Db::Int(r[0])}});
  return {{"holdCardList", hold}, {"masterDataInfo", {{"mstExchangeList", events}}}};
}

// Paid in the event's currency (emeralds in the emerald shop, else coins).
// Refused, with nothing charged: a price above the holdings, an icon, title
// or stamp the player owns, and a reward that would pass its holding cap
// (which GiveReward would cut, so the excess would be paid for and lost).
json Game::exchange(Ctx& c) {
  const int goodsId = static_cast<int>(ReqInt(c.req, "goodsId"));
  auto [event, goods] = FindGoods(content_.List("exchangeEvents"), goodsId);
  if (!goods) throw CommandFailure{1, "交換できる商品が見つかりません。", 1};
  const bool emerald = event->value("exchangeType", 0) == kEmeraldShop;
  const char* currency = emerald ? "kiramekiPt" : "coin";
  const int price = goods->value("price", 0);
  const int rewardType = goods->value("rewardType", 0);
  const int rewardId = goods->value("rewardId", 0);
  const int rewardCnt = goods->value("rewardCnt", 0);
  json& p = c.user->profile;
  if (p.value(currency, int64_t{0}) < price)
    throw CommandFailure{1, emerald ? "所持エメラルドが足りません。" : "所持コインが足りません。",
                         1};
  const char* kind = rewardType == 40   ? "icon"
                     : rewardType == 50 ? "syogo"
                     : rewardType == 60 ? "stamp"
                                        : nullptr;
  if (kind && db_.QueryInt("SELECT 1 FROM items WHERE user_id=? AND kind=? AND item_id=?",
                           {c.user->userId, std::string(kind), int64_t{rewardId}}))
    throw CommandFailure{1, "すでに所持しているため交換できません。", 1};
  if (!RewardFits(*c.user, rewardType, rewardId, rewardCnt))
    throw CommandFailure{1, "所持数の上限を超えるため交換できません。", 1};
  p[currency] = p.value(currency, int64_t{0}) - price;
  GiveReward(*c.user, rewardType, rewardId, rewardCnt);
  return json::object();
}

}  // namespace refserver
