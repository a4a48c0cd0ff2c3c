/*
 * Runs declarePurchase through a table of cases, each on a fresh server with a new player. The age
 * bracket and the total spent so far are first stored through the admin profile route, because the
 * declaration is judged against them. Each reply must then be accepted or refused as its row says.
 */
#include <gtest/gtest.h>

#include "TestServer.h"

namespace refserver::testing {
namespace {

// declarePurchase asks for an age bracket and applies its cap on the
// Japanese store only, and never caps the subscription.
TEST(ServerShop, DeclarationAsksTheBracketAndCapsOnlyOnTheJapaneseStore) {
  const struct {
    const char* what;
    int countryType, ageType, shopType, goodsId;
    int64_t totalPurchase;
    bool ok;
  } cases[] = {
      {"another store, no bracket", 3, 0, 1, 101, 0, true},
      {"Japanese store, no bracket", 1, 0, 1, 101, 0, false},
      {"16-17 at the cap exactly", 1, 2, 1, 101, 9880, true},
      {"16-17 past the cap", 1, 2, 1, 101, 9900, false},
      {"16-17, the subscription", 1, 2, 5, 501, 9900, true},
      {"16-17 on another store", 3, 2, 1, 101, 9990, true},
      {"under 16 past the cap", 1, 3, 1, 101, 4900, false},
      {"18 or over", 1, 1, 1, 101, 1000000, true},
      {"the largest total", 1, 2, 1, 101, 999999999, false},
  };
  for (const auto& c : cases) {
    TestServer t;
    Session s = t.NewPlayer();
    auto res = t.Client()->Post(
        "/admin/profile", {{"X-Admin-Token", t.server.AdminToken()}},
        json{{"set", {{"ageType", c.ageType}, {"totalPurchase", c.totalPurchase}}}}.dump(),
        "application/json");
    // A failed setup ends the whole test here, so the remaining rows are not run.
    ASSERT_TRUE(res && res->status == 200) << c.what;
    json r =
        t.Call(s, "declarePurchase",
               {{"shopType", c.shopType}, {"goodsId", c.goodsId}, {"countryType", c.countryType}});
    EXPECT_EQ(r["resultType"] == 0, c.ok) << c.what << " " << r.dump();
    if (c.ok) {
      // The default of 0 makes an accepted declaration without a transaction id fail.
      EXPECT_GT(r.value("purchaseTransactionId", int64_t{0}), 0) << c.what;
    }
  }
}

}  // namespace
}  // namespace refserver::testing
