// The exchange shop of the reference server: its events, the currency each
// charges, and the trades it refuses without charging anything.
#include <gtest/gtest.h>

#include <string>

#include "TestServer.h"

namespace refserver::testing {
namespace {

// The server is declared before the session, because the session's initializer asks it for a new
// player.
class ServerExchange : public ::testing::Test {
 protected:
  // Overwrites the given counters of the player. It returns void because ASSERT_TRUE needs that,
  // and a failure leaves only this helper: the calling test runs on.
  void Set(const json& counters) {
    auto res =
        t.Client()->Post("/admin/profile", {{"X-Admin-Token", t.server.AdminToken()}},
                         json{{"userId", s.userId}, {"set", counters}}.dump(), "application/json");
    ASSERT_TRUE(res && res->status == 200) << (res ? res->body : "no answer");
  }
  json Data() { return t.Call(s, "timeProc")["userData"]; }
  // Returns the reply unchecked, since the tests need accepted and refused trades alike.
  json Trade(int goodsId) { return t.Call(s, "exchange", {{"goodsId", goodsId}}); }

  TestServer t;
  Session s = t.NewPlayer();
};

TEST_F(ServerExchange, EventsComeInTheirOrderWithBannersAndTheHeldCards) {
  json r = t.Call(s, "getExchangeInfo");
  ASSERT_EQ(r["resultType"], 0) << r.dump();
  const json& events = r["masterDataInfo"]["mstExchangeList"];
  ASSERT_EQ(events.size(), 4u);
  // One type per event, in the order expected; the size check above keeps the index inside this
  // array.
  int types[] = {1, 2, 3, 5};
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i]["exchangeType"], types[i]);
    const std::string url = events[i]["imageUrl"];
    EXPECT_NE(url.find("exchange/" + std::to_string(events[i]["eventId"].get<int>()) + ".png"),
              std::string::npos)
        << url;
    EXPECT_FALSE(events[i]["goodsList"].empty());
  }
  EXPECT_FALSE(r["holdCardList"].empty());
}

TEST_F(ServerExchange, EachEventChargesItsOwnCurrency) {
  Set({{"coin", 5000}, {"kiramekiPt", 500}});
  // A glowstick from the coin shop, coins from the emerald shop.
  ASSERT_EQ(Trade(105)["resultType"], 0);
  json d = Data();
  // The glowstick costs 150 coins: 5000 - 150 = 4850, with the emeralds untouched.
  EXPECT_EQ(d["coin"], 4850);
  EXPECT_EQ(d["kiramekiPt"], 500);
  ASSERT_EQ(Trade(305)["resultType"], 0);
  d = Data();
  // Goods 305 gives 1000 coins for 20 emeralds: 4850 + 1000 = 5850 and 500 - 20 = 480.
  EXPECT_EQ(d["coin"], 5850);
  EXPECT_EQ(d["kiramekiPt"], 480);
}

TEST_F(ServerExchange, RefusedTradesChargeNothingAndSayWhy) {
  // A goodsId of 0 marks the case that must first trade for the icon it is then refused.
  struct Case {
    const char* what;
    json counters;
    int goodsId;
    const char* message;
  };
  // The amounts sit close to the limits. Goods 305, for example, costs 20 emeralds, so 19 are one
  // too few.
  for (const Case& c : {
           Case{"coins short", {{"coin", 299}}, 101, "所持コインが足りません。"},
           Case{"emeralds short",
                {{"kiramekiPt", 19}, {"coin", 5000}},
                305,
                "所持エメラルドが足りません。"},
           Case{"owned stamp", {{"coin", 5000}}, 104, "すでに所持しているため交換できません。"},
           Case{"owned icon", {{"kiramekiPt", 500}}, 0, "すでに所持しているため交換できません。"},
           Case{"heart items past 9999",
                {{"coin", 5000}, {"heartItemCnt", 9990}},
                107,
                "所持数の上限を超えるため交換できません。"},
           Case{"coins past 999,999,999",
                {{"coin", 999'999'999}, {"kiramekiPt", 500}},
                305,
                "所持数の上限を超えるため交換できません。"},
           Case{"gacha tickets past 9999",
                {{"coin", 5000}, {"gachaTicket", 9999}},
                108,
                "所持数の上限を超えるため交換できません。"},
       }) {
    SCOPED_TRACE(c.what);
    int goodsId = c.goodsId;
    if (goodsId == 0) {
      // An icon of the emerald shop the player has just traded for.
      Set({{"kiramekiPt", 500}});
      ASSERT_EQ(Trade(301)["resultType"], 0);
      goodsId = 301;
    }
    // Comes after the icon's first trade, so the emeralds are back at 500 and the refusal can only
    // be about owning it.
    Set(c.counters);
    json before = Data();
    json r = Trade(goodsId);
    EXPECT_NE(r["resultType"], 0);
    EXPECT_EQ(r.value("dialogMsg", ""), c.message);
    json after = Data();
    // All four counters are compared, so a refusal may neither take the price nor hand out the
    // reward.
    for (const char* key : {"coin", "kiramekiPt", "heartItemCnt", "gachaTicket"})
      EXPECT_EQ(after[key], before[key]) << key;
  }
}

TEST_F(ServerExchange, ARewardThatFillsTheCapExactlyIsTraded) {
  Set({{"coin", 5000}, {"heartItemCnt", 9990}});
  // 9990 + 9 is exactly 9999, so the cap itself is allowed. The price is 90 coins: 5000 - 90 =
  // 4910.
  ASSERT_EQ(Trade(106)["resultType"], 0);  // x9
  json d = Data();
  EXPECT_EQ(d["heartItemCnt"], 9999);
  EXPECT_EQ(d["coin"], 4910);
}

}  // namespace
}  // namespace refserver::testing
