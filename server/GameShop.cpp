// Shop and store purchases (the gacha is in GameGacha.cpp, the exchange in
// GameExchange.cpp).
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "Cipher.h"
#include "Game.h"

namespace refserver {

using nlohmann::json;

namespace {

// The goods record of content/shop.json with this kind and id, or none.
const json* FindGoods(const json& goods, int shopType, int goodsId) {
  // The result points into the list passed in, so that list must outlive it.
  for (const json& g : goods)
    if (g.value("shopType", 0) == shopType && g.value("goodsId", 0) == goodsId) return &g;
  return nullptr;
}

// The profile key and cap of what a kind of goods delivers (0: none).
struct Holding {
  const char* key = nullptr;
  int64_t cap = 0;
};
// Tickets (kind 3) are missing because they are counted as items, not under a profile key;
// declarePurchase fills in their cap itself.
Holding HoldingOf(int shopType) {
  switch (shopType) {
    case 1:
      return {"heartItemCnt", 9999};
    case 2:
      return {"coin", 999999999};
    default:
      return {};
  }
}

std::string DateOf(int64_t sec) {
  std::time_t t = static_cast<std::time_t>(sec);
  std::tm tm{};
  // Writes the UTC date into the local tm. Years count from 1900 and months from 0, hence the
  // additions below: second 0 reads 1970年1月1日まで有効.
  gmtime_r(&t, &tm);
  char text[64];
  std::snprintf(text, sizeof text, "%d年%d月%d日まで有効", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday);
  return text;
}

}  // namespace

// A product that isn't in the store list has price 0.
int Game::StorePrice(const std::string& productId) const {
  for (const auto& p : op_.storeProducts)
    if (p.productId == productId) return p.price;
  return 0;
}

// Builds one common record per goods row, then adapts it and files it by kind. Both the shop page
// and the reply to a purchase use it, so they show the same lists.
json Game::ShopLists(const User& u) {
  const int64_t until = u.profile.value("subscriptionUntil", int64_t{0});
  const bool held = until > NowSec();
  // Both flags lead to the same picture, named after the goods id; without the flag the address is
  // empty.
  auto picture = [&](const json& g, const char* flag) {
    return g.value(flag, false)
               ? op_.AssetBase() + "shop/" + std::to_string(g.value("goodsId", 0)) + ".png"
               : std::string();
  };
  json heart = json::array(), coin = json::array(), exp = json::array(), gbt = json::array(),
       sub = json::array();
  for (const json& g : content_.List("shopGoods")) {
    const std::string productId = g.value("productId", "");
    json e = {{"goodsId", g.value("goodsId", 0)},      {"productId", productId},
              {"goodsName", g.value("goodsName", "")}, {"price", StorePrice(productId)},
              {"distCnt", g.value("distCnt", 0)},      {"bonusPctg", g.value("bonusPctg", 0)},
              {"jpImageUrl", picture(g, "jpImage")},   {"fcImageUrl", picture(g, "fcImage")}};
    switch (g.value("shopType", 0)) {
      case 1:
        heart.push_back(e);
        break;
      case 2:
        coin.push_back(e);
        break;
      case 3:
        e.erase("jpImageUrl");
        e.erase("fcImageUrl");
        e["cardExpUpTicketId"] = g.value("ticketId", 1);
        exp.push_back(e);
        break;
      case 4:
        e["dispType"] = g.value("dispType", 1);
        e["msg"] = g.value("msg", "");
        gbt.push_back(e);
        break;
      case 5:
        // While a subscription runs, the buy button is hidden and the text shows its end date
        // instead of the 30-day offer.
        e["isDispBuyButton"] = !held;
        e["isDispRestoreButton"] = true;
        e["limitDtMessage"] = held ? DateOf(until) : "購入から30日間有効";
        sub.push_back(e);
        break;
    }
  }
  return {{"mstShopCoinList", coin},
          {"mstShopHeartItemList", heart},
          {"mstShopCardExpUpTicketList", exp},
          {"mstShopGbtItemList", gbt},
          {"mstShopSubscriptionItemList", sub}};
}

// Delivers what the product contains and adds its price to the player's total. It makes no check
// of its own, so a caller must have verified the receipt and ruled out an earlier credit.
void Game::CreditProduct(User& u, const std::string& productId) {
  json& p = u.profile;
  for (const json& g : content_.List("shopGoods")) {
    if (productId != g.value("productId", "")) continue;
    const int dist = g.value("distCnt", 0);
    switch (g.value("shopType", 0)) {
      case 1:
        GiveReward(u, 10, 0, dist);
        break;
      case 2:
        GiveReward(u, 20, 0, dist);
        // Bought coins are also tallied apart from the balance that GiveReward raises.
        p["paidCoin"] = p.value("paidCoin", 0) + dist;
        break;
      case 3:
        GiveReward(u, 70, g.value("ticketId", 1), dist);
        break;
      case 4:
        p["gbtItemCnt"] = p.value("gbtItemCnt", 0) + dist;
        break;
      case 5:
        // A running subscription is extended from its end and a lapsed one starts now: with 10
        // days left, a purchase gives 40 days from today.
        p["subscriptionUntil"] =
            std::max(NowSec(), p.value("subscriptionUntil", int64_t{0})) + 30 * 86400;
        break;
    }
    // Stops at the first matching row, so a product listed twice is delivered once.
    break;
  }
  // declarePurchase checks this total against the age limit.
  p["totalPurchase"] = p.value("totalPurchase", 0) + StorePrice(productId);
}

json Game::getMstShop(Ctx& c) {
  ReqInt(c.req, "countryType", 1);
  json reply = ShopLists(*c.user);
  reply["affiliateBannerUrl"] = op_.AssetBase() + "shop/affiliate.png";
  reply["affiliateUrl"] = op_.SnsPage();
  return reply;
}

// Checks that the purchase is allowed and records it as open, without delivering anything. The
// goods come when purchase receives a valid receipt. Row status is 0 for open, 1 for credited and
// 9 for cancelled.
json Game::declarePurchase(Ctx& c) {
  User& u = *c.user;
  int shopType = static_cast<int>(ReqInt(c.req, "shopType"));
  int goodsId = static_cast<int>(ReqInt(c.req, "goodsId"));
  const int64_t countryType = ReqInt(c.req, "countryType", 1);
  const json* g = FindGoods(content_.List("shopGoods"), shopType, goodsId);
  if (!g) throw CommandFailure{1, "商品が見つかりません。", 1};
  const std::string productId = g->value("productId", "");
  // The holding caps, as the shop counts them.
  const int64_t dist = g->value("distCnt", 0);
  Holding holding = HoldingOf(shopType);
  int64_t held = holding.key ? u.profile.value(holding.key, int64_t{0}) : 0;
  if (shopType == 3) {
    holding.cap = 9999;
    held = ItemCount(u.userId, "expTicket", g->value("ticketId", 1));
  }
  // Reaching the cap exactly is allowed: with 9990 tickets held, 9 more pass and 10 are refused.
  // Kinds 4 and 5 have cap 0, which skips the check.
  if (holding.cap && held + dist > holding.cap)
    throw CommandFailure{1, "所持上限を超えるため購入できません。", 1};
  // The bracket and its cap belong to the Japanese store only, and the
  // subscription is never capped.
  if (countryType == 1) {
    int age = u.profile.value("ageType", 0);
    if (age == 0) throw CommandFailure{1, "年齢の確認が必要です。", 1};
    const int64_t price = StorePrice(productId);
    // Bracket 3 may spend 5000 and bracket 2 10000; 0 means no limit for bracket 1. With 4500
    // spent in bracket 3, a price of 500 still passes and 600 doesn't.
    int64_t limit = age == 3 ? 5000 : (age == 2 ? 10000 : 0);
    if (limit && shopType != 5 && u.profile.value("totalPurchase", int64_t{0}) + price > limit)
      throw CommandFailure{1, "今月の購入上限を超えるため購入できません。", 1};
  }
  db_.Run(
      "INSERT INTO purchases(user_id, shop_type, goods_id, product_id, status, signature, created) "
      "VALUES(?, ?, ?, ?, 0, '', ?)",
      {u.userId, int64_t{shopType}, int64_t{goodsId}, productId, NowSec()});
  // The id must be read right after the insert, before another one replaces it. The client sends
  // it back to purchase or cancelPurchase.
  return {{"purchaseTransactionId", db_.LastInsertId()}};
}

// Returns 1 for credited, 2 for credited before and 3 for refused. The order matters: nothing is
// delivered until the signature holds and no credited row has it, and the digest is then stored so
// that a repeat returns 2.
int Game::CreditAndroidReceipt(User& u, const std::string& data, const std::string& signature,
                               int64_t txn, std::optional<int64_t> created) {
  // With exceptions off, broken JSON gives a value that is no object, so the product id stays
  // empty and the receipt is refused.
  json product = json::parse(data, nullptr, false);
  std::string productId = product.is_object() ? product.value("productId", "") : "";
  std::optional<std::string> raw = VerifyReceipt(op_.receiptKey, data, signature);
  if (!raw || productId.empty()) return 3;  // refused: the receipt is not ours
  // One receipt has one signature, whichever encoding it travels in: the
  // credit is kept under its bytes as hex, and the Base64 text a state of an
  // earlier server may hold for it counts as well.
  std::string digest = HexOf(*raw);
  if (db_.QueryInt("SELECT 1 FROM purchases WHERE signature IN (?, ?) AND status=1",
                   {digest, Base64Encode(*raw)}))
    return 2;  // credited before
  CreditProduct(u, productId);
  // A declared purchase is closed only if it belongs to this player. Otherwise, or with txn 0, a
  // new row with kind and goods 0 records the digest, so the credit is always remembered.
  if (txn && db_.QueryInt("SELECT 1 FROM purchases WHERE transaction_id=? AND user_id=?",
                          {txn, u.userId})) {
    db_.Run("UPDATE purchases SET status=1, signature=? WHERE transaction_id=?", {digest, txn});
  } else {
    db_.Run(
        "INSERT INTO purchases(user_id, shop_type, goods_id, product_id, status, signature, "
        "created) VALUES(?, 0, 0, ?, 1, ?, ?)",
        {u.userId, productId, digest, created ? *created : NowSec()});
  }
  return 1;
}

json Game::purchase(Ctx& c) {
  User& u = *c.user;
  ReqBool(c.req, "isRestore", false);
  json reply = json::object();
  auto android = c.req.find("androidPurchase");
  // Without an Android receipt the result is null, but the shop lists are still sent.
  if (android != c.req.end() && android->is_object()) {
    std::string signature = ReqString(*android, "signature", "");
    std::string data = ReqString(*android, "purchaseResultJson", "");
    int64_t txn = ReqInt(*android, "purchaseTransactionId", 0);
    int status = CreditAndroidReceipt(u, data, signature, txn);
    reply["distAndroidPurchaseResult"] = {{"signature", signature}, {"status", status}};
  } else {
    reply["distAndroidPurchaseResult"] = nullptr;
  }
  reply["distIosPurchaseResult"] = nullptr;
  // The lists as they stand after the credit (a bought subscription is held).
  reply.update(ShopLists(u));
  return reply;
}

json Game::cancelPurchase(Ctx& c) {
  int64_t txn = ReqInt(c.req, "purchaseTransactionId");
  // Only the player's own open purchase changes. A credited one keeps status 1, which the
  // duplicate check needs, and an id that matches nothing still gets a normal reply.
  db_.Run("UPDATE purchases SET status=9 WHERE transaction_id=? AND user_id=? AND status=0",
          {txn, c.user->userId});
  return json::object();
}

json Game::registerAge(Ctx& c) {
  int age = static_cast<int>(ReqInt(c.req, "ageType"));
  // declarePurchase refuses Japanese store purchases until one of these brackets is stored.
  if (age < 1 || age > 3) throw BadRequest{"ageType"};
  c.user->profile["ageType"] = age;
  return json::object();
}

json Game::playVideo(Ctx& c) {
  int type = static_cast<int>(ReqInt(c.req, "type"));
  if (type != 10 && type != 20) throw BadRequest{"type"};
  json& p = c.user->profile;
  if (p.value("adReadyAt", int64_t{0}) > NowSec())
    throw CommandFailure{1, "まだ動画を見ることができません。", 1};
  GiveReward(*c.user, 11, 0, 1);
  // One heart per video, then a wait of 600 seconds that both types share.
  p["adReadyAt"] = NowSec() + 600;
  return json::object();
}

json Game::useHeartItem(Ctx& c) {
  json& p = c.user->profile;
  // Checked before the subtraction so the count can't go below zero. One item is exchanged for 5
  // hearts.
  if (p.value("heartItemCnt", 0) < 1)
    throw CommandFailure{1, "ハート回復アイテムがありません。", 1};
  p["heartItemCnt"] = p.value("heartItemCnt", 0) - 1;
  GiveReward(*c.user, 11, 0, 5);
  return json::object();
}

}  // namespace refserver
