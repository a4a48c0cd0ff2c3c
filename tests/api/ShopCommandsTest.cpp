// Shop, purchase, gacha and exchange commands.
#include <gtest/gtest.h>

#include "api/ProtocolTestSupport.h"
#include "api/protocol/cancelPurchase.h"
#include "api/protocol/declarePurchase.h"
#include "api/protocol/exchange.h"
#include "api/protocol/gacha.h"
#include "api/protocol/getExchangeInfo.h"
#include "api/protocol/getGachaInfo.h"
#include "api/protocol/getMstShop.h"
#include "api/protocol/playVideo.h"
#include "api/protocol/purchase.h"
#include "api/protocol/registerAge.h"
#include "api/protocol/useHeartItem.h"
#include "data/master/GachaRecords.h"

namespace {

using namespace mallowfen::protocol;
using apitest::Make;

// Some commands here leave their results in GameData instead of the message, so the tests rely on
// the state being set up again each time.
class ShopCommandsTest : public apitest::ProtocolFixture {};

// Covers optional objects and large numbers besides plain keys. A purchase without store data
// prints only isRestore, with no null entries; with both stores given, the iOS object comes before
// the Android one. The transaction ID 5000000000 is above 2147483647, the largest 32-bit signed
// value, so it shows that the 64-bit number reaches the text uncut.
TEST_F(ShopCommandsTest, Requests) {
  // Filled here and captured by reference in one of the purchase rows; both objects must outlive
  // CheckRequests, which runs the builders.
  auto android = std::make_shared<androidPurchase>();
  android->purchaseTransactionId = 88;
  android->signature = "sig";
  android->purchaseResultJson = "{productId:heart_100}";
  auto ios = std::make_shared<iosPurchase>();
  ios->purchaseTransactionId = 89;
  ios->receipt = "rcpt";
  apitest::CheckRequests({
      {"getMstShop", [] { return Make<getMstShop>(1); }, R"("countryType":1)"},
      {"declarePurchase", [] { return Make<declarePurchase>(1, 20, 1); },
       R"("shopType":1,"goodsId":20,"countryType":1)"},
      {"purchase", [] { return Make<purchase>(true, nullptr, nullptr); }, R"("isRestore":true)"},
      {"purchase", [&] { return Make<purchase>(false, ios, android); },
       R"("isRestore":false,"iosPurchase":{"purchaseTransactionId":89,"receipt":"rcpt"},)"
       R"("androidPurchase":{"purchaseTransactionId":88,"signature":"sig","purchaseResultJson":"{productId:heart_100}"})"},
      {"cancelPurchase", [] { return Make<cancelPurchase>(int64_t{5000000000LL}); },
       R"("purchaseTransactionId":5000000000)"},
      {"registerAge", [] { return Make<registerAge>(registerAge::age_middle); }, R"("ageType":2)"},
      {"getGachaInfo", [] { return Make<getGachaInfo>(3); }, R"("memberId":3)"},
      {"gacha", [] { return Make<gacha>(2, 0); }, R"("gachaId":2,"memberId":0)"},
      {"getExchangeInfo", [] { return Make<getExchangeInfo>(); }, ""},
      {"exchange", [] { return Make<exchange>(31); }, R"("goodsId":31)"},
      {"playVideo", [] { return Make<playVideo>(20); }, R"("type":20)"},
      {"useHeartItem", [] { return Make<useHeartItem>(); }, ""},
  });
}

TEST_F(ShopCommandsTest, ShopAndPurchaseReplies) {
  getMstShop shop;
  ASSERT_TRUE(shop.Parse(Json(
      R"({"affiliateBannerUrl":"https://a.example/b.png","affiliateUrl":null,"mstShopCoinList":[{}],)"
      R"("mstShopHeartItemList":[{},{}],"mstShopCardExpUpTicketList":[],"mstShopGbtItemList":[{}],)"
      R"("mstShopSubscriptionItemList":[{}]})")));
  EXPECT_EQ(shop.affiliateBannerUrl, "https://a.example/b.png");
  // A null string reads as empty text, so a screen can test for emptiness without a separate null
  // case.
  EXPECT_EQ(shop.affiliateUrl, "");
  // The ticket list was sent as an empty array and must still be a valid pointer; the item count
  // is a separate question.
  ASSERT_TRUE(shop.mstShopCoinList && shop.mstShopHeartItemList &&
              shop.mstShopCardExpUpTicketList && shop.mstShopGbtItemList &&
              shop.mstShopSubscriptionItemList);
  EXPECT_EQ(shop.mstShopHeartItemList->size(), 2u);

  declarePurchase declared;
  ASSERT_TRUE(declared.Parse(Json(R"({"purchaseTransactionId":5000000000})")));
  // The ID has to survive reading as well as printing: the same value above the 32-bit range comes
  // back whole.
  EXPECT_EQ(declared.purchaseTransactionId, 5000000000LL);

  // Only one store answers in a given reply. The null Android result leaves its pointer empty, and
  // a second message below covers the opposite case.
  purchase delivered;
  ASSERT_TRUE(delivered.Parse(Json(R"({"distIosPurchaseResult":{"receipt":"r","status":1},)"
                                   R"("distAndroidPurchaseResult":null,"mstShopCoinList":[]})")));
  ASSERT_TRUE(delivered.distIosPurchaseResult);
  EXPECT_EQ(delivered.distIosPurchaseResult->receipt, "r");
  EXPECT_EQ(delivered.distIosPurchaseResult->status, 1);
  EXPECT_FALSE(delivered.distAndroidPurchaseResult);
  EXPECT_TRUE(delivered.mstShopCoinList);
  // Not in the reply, so null, while the coin list sent as [] just above is present but empty. The
  // difference tells "not sent" from "nothing for sale".
  EXPECT_FALSE(delivered.mstShopHeartItemList);
  purchase android;
  ASSERT_TRUE(android.Parse(Json(R"({"distAndroidPurchaseResult":{"signature":"s","status":2}})")));
  ASSERT_TRUE(android.distAndroidPurchaseResult);
  EXPECT_EQ(android.distAndroidPurchaseResult->signature, "s");
  EXPECT_EQ(android.distAndroidPurchaseResult->status, 2);
}

TEST_F(ShopCommandsTest, GachaRepliesGoToTheLoginStateAndDescribeTheLastDrawOnly) {
  // This command keeps its reply in the message itself. The group list sits inside masterDataInfo
  // in the JSON but is reached directly from the message.
  getGachaInfo info;
  ASSERT_TRUE(info.Parse(Json(R"({"cardGachaTicketCnt":3,"memberId":2,"remainCnt":9,)"
                              R"("masterDataInfo":{"mstGachaGroupList":[{},{}]}})")));
  EXPECT_EQ(info.cardGachaTicketCnt, 3);
  EXPECT_EQ(info.memberId, 2);
  EXPECT_EQ(info.remainCnt, 9);
  ASSERT_TRUE(info.mstGachaGroupList);
  EXPECT_EQ(info.mstGachaGroupList->size(), 2u);

  GameData& gd = GameData::Instance();
  // The draw, by contrast, writes its prizes to GameData, where they outlast the message object.
  gacha draw;
  ASSERT_TRUE(
      draw.Parse(Json(R"({"prizeType":1,"winPrizeList":[{"prizeId":10101},{"prizeId":10102}],)"
                      R"("getKiramekiPt":15,"omakeList":[{"rewardType":3}],)"
                      R"("cardLevelUpInfoList":[{}]})")));
  EXPECT_EQ(gd.gacha_prizeType, gacha::CARD);
  ASSERT_EQ(gd.gacha_winPrizeList->size(), 2u);
  // The second entry must be 10102, so the prizes keep the order in which they were sent.
  EXPECT_EQ((*gd.gacha_winPrizeList)[1]->prizeId, 10102);
  EXPECT_EQ(gd.getKiramekiPt, 15);
  EXPECT_EQ(gd.gacha_omakeList->size(), 1u);
  EXPECT_EQ(gd._cardLevelUpInfoList->size(), 1u);

  gacha second;
  // The second reply omits the prizes and level-ups and sends the extras as null. All three lists
  // must become empty yet stay valid to dereference, or the previous draw would show up in this
  // one.
  ASSERT_TRUE(second.Parse(Json(R"({"prizeType":2,"omakeList":null})")));
  EXPECT_TRUE(gd.gacha_winPrizeList->empty());
  EXPECT_TRUE(gd.gacha_omakeList->empty());
  EXPECT_TRUE(gd._cardLevelUpInfoList->empty());

  gacha failed;
  // Keeps the pointer, not a copy of the entries. The list is already empty here, so comparing
  // contents would miss a failed draw that swapped in a new empty list.
  auto before = gd.gacha_winPrizeList;
  // The reply carries a prize but has resultType 1, so the last successful draw stays in place.
  EXPECT_FALSE(failed.Parse(Json(R"({"resultType":1,"winPrizeList":[{}]})")));
  EXPECT_EQ(gd.gacha_winPrizeList, before);
}

TEST_F(ShopCommandsTest, ExchangeInfo) {
  getExchangeInfo m;
  ASSERT_TRUE(
      m.Parse(Json(R"({"holdCardList":[{},{}],"masterDataInfo":{"mstExchangeList":[{}]}})")));
  // The held cards arrive under the key holdCardList but are stored as UserHoldCards, and the
  // exchange list is again taken out of masterDataInfo.
  ASSERT_TRUE(m.UserHoldCards && m.mstExchangeList);
  EXPECT_EQ(m.UserHoldCards->size(), 2u);
  EXPECT_EQ(m.mstExchangeList->size(), 1u);
}

}  // namespace
