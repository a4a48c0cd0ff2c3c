/*
 * Exercises tables that are read from a reply, some from a bare array and some from an object that
 * holds the array under the table's own name. Records may contain further tables, and the tests
 * check that these nested objects exist even when the reply leaves them out. Each test fills its
 * own lists, so nothing is shared between them.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/master/MstBanner.h"
#include "data/master/MstEventNotice.h"
#include "data/master/MstExchange.h"
#include "data/master/MstGachaGroup.h"
#include "data/master/MstNotice.h"
#include "data/master/MstShopCardExpUpTicket.h"
#include "data/master/MstShopSubscriptionItem.h"

namespace {

using mallowfen::JSONObject;

// A reply that carries only another table's array must not fill this one, so the list stays empty
// after the first read.
TEST(PerReplyTablesTest, GachaGroupsComeFromUnderTheirOwnName) {
  MstGachaGroupList groups;
  groups.ParseJSON(JSONObject::Create(R"({"mstExchangeList":[]})"));
  EXPECT_TRUE(groups.empty());

  ASSERT_TRUE(groups.ParseJSON(JSONObject::Create(R"({"mstGachaGroupList":[
      {"gachaGroupId":7,"dispIndex":2,"isUseGachaTicket":true,
       "gachaDetail":{"gachaTitle":"ガチャ","keyGoodsList":[{"keyGoodsId":10101,"suicidePctg":500}]},
       "mstGachaList":[{"gachaId":71,"lotCnt":1,"cost":300},{"gachaId":72,"lotCnt":10,"cost":3000}]},
      {"gachaGroupId":8,"dispIndex":1}]})")));
  ASSERT_EQ(groups.size(), 2u);
  // Groups are found by id and their lotteries by either draw count or id: in group 7, a lotCnt of
  // 10 leads to gachaId 72.
  auto seven = groups.FindById(7);
  ASSERT_TRUE(seven);
  EXPECT_TRUE(seven->isUseGachaTicket);
  EXPECT_EQ(seven->gachaDetail->gachaTitle, "ガチャ");
  EXPECT_EQ(seven->mstGachaList->FindByLotCnt(10)->gachaId, 72);
  EXPECT_EQ(seven->mstGachaList->FindById(71)->cost, 300);
  EXPECT_EQ(groups.FindByDispIndex(1)->gachaGroupId, 8);

  auto eight = groups.FindById(8);
  // Group 8 sends neither gachaDetail nor mstGachaList. Both members are created all the same,
  // with empty texts and no entries, so screens can read them without null checks.
  ASSERT_TRUE(eight->gachaDetail) << "a page without texts";
  EXPECT_EQ(eight->gachaDetail->gachaTitle, "");
  ASSERT_TRUE(eight->mstGachaList);
  EXPECT_TRUE(eight->mstGachaList->empty());
}

// Event 2 has no goodsList key and must still hold an empty list. Event 1 shows the filled case,
// with one item priced 120.
TEST(PerReplyTablesTest, ExchangeEventsAlwaysHaveAGoodsList) {
  MstExchangeList events;
  ASSERT_TRUE(events.ParseJSON(JSONObject::Create(R"({"mstExchangeList":[
      {"eventId":1,"exchangeType":3,"goodsList":[{"goodsId":5,"price":120}]},{"eventId":2}]})")));
  EXPECT_EQ(events.FindById(1)->exchangeType, 3);
  ASSERT_EQ(events.FindById(1)->goodsList->size(), 1u);
  EXPECT_EQ((*events.FindById(1)->goodsList)[0]->price, 120);
  ASSERT_TRUE(events.FindById(2)->goodsList);
  EXPECT_TRUE(events.FindById(2)->goodsList->empty());
}

TEST(PerReplyTablesTest, ShopAndNoticeRecordsReadTheirFields) {
  MstShopSubscriptionItemList subs;
  subs.ParseJSON(JSONObject::Create(
      R"([{"goodsId":4,"productId":"pass","fcImageUrl":"f.png","isDispRestoreButton":true,"limitDtMessage":"あと3日"}])"));
  auto sub = subs.FindById(4);
  ASSERT_TRUE(sub);
  EXPECT_EQ(sub->productId, "pass");
  EXPECT_EQ(sub->fcImageUrl, "f.png");
  // isDispBuyButton is missing from the literal and so reads as false, while its neighbour was
  // sent as true.
  EXPECT_FALSE(sub->isDispBuyButton);
  EXPECT_TRUE(sub->isDispRestoreButton);
  EXPECT_EQ(sub->limitDtMessage, "あと3日");

  MstShopCardExpUpTicketList tickets;
  tickets.ParseJSON(JSONObject::Create(R"([{"goodsId":1,"cardExpUpTicketId":3,"distCnt":5}])"));
  EXPECT_EQ(tickets.FindById(1)->cardExpUpTicketId, 3);

  MstBannerList banners;
  banners.ParseJSON(
      JSONObject::Create(R"({"mstBannerList":[{"bannerId":2,"webUrl":"https://w.test"}]})"));
  EXPECT_EQ(banners.FindById(2)->webUrl, "https://w.test");

  // The arguments after the id are all texts, so the compiler would not notice two of them
  // swapped. Checking the last one pins its place in the order.
  MstNotice notice(3, "お知らせ", "本文", "https://i.test/n.png", "2026/01/01");
  EXPECT_EQ(notice.postingBeginDt, "2026/01/01");
  MstEventNotice eventNotice(4, "イベント", "本文", "", "1/1-1/7");
  EXPECT_EQ(eventNotice.dispDt, "1/1-1/7");
}

}  // namespace
