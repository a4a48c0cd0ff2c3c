// Shop and store purchases (the gacha is in GameGacha.cpp, the exchange in
// GameExchange.cpp).
#include <algorithm>

#include "Cipher.h"
#include "Game.h"

namespace refserver {

using nlohmann::json;

namespace {

struct Goods {
  int shopType;
  int goodsId;
  const char* productId;
  const char* name;
  int distCnt;
};

const Goods kGoods[] = {
    {1, 101, "velt36.heart.5", "ハート5個", 5},
    {2, 201, "velt36.coin.1000", "コイン1000枚", 1000},
    {2, 202, "velt36.coin.6000", "コイン6000枚", 6000},
    {3, 301, "velt36.ticket.exp3", "経験値アップチケット3枚", 3},
    {4, 401, "velt36.gbt.watch", "GBTウオッチ", 1},
    {5, 501, "velt36.pass.monthly", "VELT36パス（30日）", 30},
};

const Goods* FindGoods(int shopType, int goodsId) {
  for (const auto& g : kGoods)
    if (g.shopType == shopType && g.goodsId == goodsId) return &g;
  return nullptr;
}

}  // namespace

json Game::ShopLists() {
  auto price = [&](const char* productId) {
    for (const auto& p : op_.storeProducts)
      if (p.productId == productId) return p.price;
    return 0;
  };
  auto base = [&](const Goods& g) {
    return json{{"goodsId", g.goodsId},
                {"productId", g.productId},
                {"goodsName", g.name},
                {"price", price(g.productId)},
                {"distCnt", g.distCnt},
                {"bonusPctg", 0},
                {"jpImageUrl", op_.AssetBase() + "shop/" + std::to_string(g.goodsId) + ".png"},
                {"fcImageUrl", op_.AssetBase() + "shop/" + std::to_string(g.goodsId) + ".png"}};
  };
  json heart = json::array(), coin = json::array(), exp = json::array(), gbt = json::array(),
       sub = json::array();
  for (const auto& g : kGoods) {
    json e = base(g);
    switch (g.shopType) {
      case 1:
        heart.push_back(e);
        break;
      case 2:
        coin.push_back(e);
        break;
      case 3:
        exp.push_back({{"goodsId", g.goodsId},
                       {"productId", g.productId},
                       {"goodsName", g.name},
                       {"cardExpUpTicketId", 1},
                       {"price", price(g.productId)},
                       {"distCnt", g.distCnt},
                       {"bonusPctg", 0}});
        break;
      case 4:
        e["dispType"] = 1;
        e["msg"] = "30分間RozazaZizEvevに突入できます";
        gbt.push_back(e);
        break;
      case 5:
        e["isDispBuyButton"] = true;
        e["isDispRestoreButton"] = true;
        e["limitDtMessage"] = "購入から30日間有効";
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

void Game::CreditProduct(User& u, const std::string& productId) {
  json& p = u.profile;
  int price = 0;
  for (const auto& sp : op_.storeProducts)
    if (sp.productId == productId) price = sp.price;
  for (const auto& g : kGoods) {
    if (productId != g.productId) continue;
    switch (g.shopType) {
      case 1:
        GiveReward(u, 11, 0, g.distCnt);
        break;
      case 2:
        GiveReward(u, 20, 0, g.distCnt);
        p["paidCoin"] = p.value("paidCoin", 0) + g.distCnt;
        break;
      case 3:
        GiveReward(u, 70, 1, g.distCnt);
        break;
      case 4:
        p["gbtItemCnt"] = p.value("gbtItemCnt", 0) + g.distCnt;
        break;
      case 5:
        p["subscriptionUntil"] =
            std::max(NowSec(), p.value("subscriptionUntil", int64_t{0})) + 30 * 86400;
        break;
    }
  }
  p["totalPurchase"] = p.value("totalPurchase", 0) + price;
}

json Game::getMstShop(Ctx& c) {
  ReqInt(c.req, "countryType", 1);
  json reply = ShopLists();
  reply["affiliateBannerUrl"] = nullptr;
  reply["affiliateUrl"] = nullptr;
  return reply;
}

json Game::declarePurchase(Ctx& c) {
  User& u = *c.user;
  int shopType = static_cast<int>(ReqInt(c.req, "shopType"));
  int goodsId = static_cast<int>(ReqInt(c.req, "goodsId"));
  const int64_t countryType = ReqInt(c.req, "countryType", 1);
  const Goods* g = FindGoods(shopType, goodsId);
  if (!g) throw CommandFailure{1, "商品が見つかりません。", 1};
  // The bracket and its cap belong to the Japanese store only, and the
  // subscription is never capped.
  if (countryType == 1) {
    int age = u.profile.value("ageType", 0);
    if (age == 0) throw CommandFailure{1, "年齢の確認が必要です。", 1};
    int64_t price = 0;
    for (const auto& sp : op_.storeProducts)
      if (sp.productId == g->productId) price = sp.price;
    int64_t limit = age == 3 ? 5000 : (age == 2 ? 10000 : 0);
    if (limit && shopType != 5 && u.profile.value("totalPurchase", int64_t{0}) + price > limit)
      throw CommandFailure{1, "今月の購入上限を超えるため購入できません。", 1};
  }
  db_.Run(
      "INSERT INTO purchases(user_id, shop_type, goods_id, product_id, status, signature, created) "
      "VALUES(?, ?, ?, ?, 0, '', ?)",
      {u.userId, int64_t{shopType}, int64_t{goodsId}, std::string(g->productId), NowSec()});
  return {{"purchaseTransactionId", db_.LastInsertId()}};
}

int Game::CreditAndroidReceipt(User& u, const std::string& data, const std::string& signature,
                               int64_t txn, std::optional<int64_t> created) {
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
  json reply = ShopLists();
  auto android = c.req.find("androidPurchase");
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
  return reply;
}

json Game::cancelPurchase(Ctx& c) {
  int64_t txn = ReqInt(c.req, "purchaseTransactionId");
  db_.Run("UPDATE purchases SET status=9 WHERE transaction_id=? AND user_id=? AND status=0",
          {txn, c.user->userId});
  return json::object();
}

json Game::registerAge(Ctx& c) {
  int age = static_cast<int>(ReqInt(c.req, "ageType"));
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
  p["adReadyAt"] = NowSec() + 600;
  return json::object();
}

json Game::useHeartItem(Ctx& c) {
  json& p = c.user->profile;
  if (p.value("heartItemCnt", 0) < 1)
    throw CommandFailure{1, "ハート回復アイテムがありません。", 1};
  p["heartItemCnt"] = p.value("heartItemCnt", 0) - 1;
  GiveReward(*c.user, 11, 0, 5);
  return json::object();
}

}  // namespace refserver
