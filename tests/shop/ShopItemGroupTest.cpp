/*
 * Builds item groups and banners from JSON records, or from a missing list, and checks what their
 * nodes show and what a tap hands to the buy callback. A group is instantiated on the fixture's
 * canvas, filled by one SetShop call with Recorder() as its callback, and looked up by path after
 * a step. Those paths name a single ShopItemGroup under the canvas, so a test that builds several
 * destroys the last one before the next. Tapped items gather in bought, which starts empty for
 * each test because gtest makes a new fixture object every time.
 */
#include "shop/ShopItemGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/master/MstShopCardExpUpTicket.h"
#include "data/master/MstShopCoin.h"
#include "data/master/MstShopHeartItem.h"
#include "data/model/userIcon.h"
#include "data/model/userInfo.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/render/Texture.h"
#include "shop/ShopBannerItem.h"
#include "shop/ShopFixture.h"

namespace {

class ShopItemGroupTest : public shoptest::ShopFixture {
 protected:
  ShopItemGroup& NewGroup() { return engine::Instantiate(ShopItemGroupTemplate(), canvas); }
  std::vector<Shop::ShopItemData> bought;
  // The callback writes into this fixture through the captured pointer, so a row may be tapped
  // only while the fixture lives. Items are appended in tap order, which is why the tests can read
  // the first tap as bought[0].
  ShopItem::OnBuyItem Recorder() {
    return [this](Shop::ShopItemData item) { bought.push_back(std::move(item)); };
  }
};

// One record for each outcome: 123 becomes a row with a badge, 102 names a product the store
// lacks, and 103 has a Japanese picture only, so its place depends on the country. Rows are
// numbered after the filtering: when 103 is a row it is item1, not item2, because 102 takes no
// number.
constexpr const char* kHearts = R"([
  {"goodsId": 123, "productId": "velt36.heart.5", "goodsName": "ハート5個", "distCnt": 5,
   "bonusPctg": 40, "jpImageUrl": "", "fcImageUrl": ""},
  {"goodsId": 102, "productId": "nobody.sells.this", "goodsName": "幻", "distCnt": 9,
   "bonusPctg": 0, "jpImageUrl": "", "fcImageUrl": ""},
  {"goodsId": 103, "productId": "velt36.heart.5", "goodsName": "ハート絵", "distCnt": 5,
   "bonusPctg": 50, "jpImageUrl": "https://127.0.0.1/shop/103.png", "fcImageUrl": ""}
])";

TEST_F(ShopItemGroupTest, HeartRowsAreTheSoldRecordsWithoutAPictureOfTheStore) {
  // Store 1: the third record has a Japanese picture, so it is a banner.
  ShopItemGroup& jp = NewGroup();
  jp.SetShopHeart(1, Read<MstShopHeartItemList>(kHearts), Recorder());
  ui.Step();
  ASSERT_TRUE(ui.IsActive("Canvas/ShopItemGroup/grid/item0"));
  EXPECT_FALSE(ui.IsActive("Canvas/ShopItemGroup/grid/item1"));
  EXPECT_EQ(ui.TextOf("Canvas/ShopItemGroup/grid/item0/txtTitle"), "ハート5個");
  // The records carry no price, so the expected text comes from the fixture's price for the
  // product id.
  EXPECT_EQ(ui.TextOf("Canvas/ShopItemGroup/grid/item0/imgPrice/txtPrice"),
            PriceOf("velt36.heart.5"));
  // The title sprite stands at the kind less one: 0 for hearts here, 1 for coins and 2 for tickets
  // in the tests below.
  EXPECT_EQ(jp.imgTitle->sprite(), jp.spTitles[0]);
  EXPECT_FALSE(ui.IsActive("Canvas/ShopItemGroup/head/HaveData"));
  jp.node().DestroyImmediate();

  // Another store: the same record has no foreign picture, so it is a row,
  // and its bonus of 50 has no badge.
  ShopItemGroup& other = NewGroup();
  other.SetShopHeart(3, Read<MstShopHeartItemList>(kHearts), Recorder());
  ui.Step();
  ASSERT_TRUE(ui.IsActive("Canvas/ShopItemGroup/grid/item1"));
  EXPECT_EQ(ui.TextOf("Canvas/ShopItemGroup/grid/item1/txtTitle"), "ハート絵");
  EXPECT_FALSE(ui.IsActive("Canvas/ShopItemGroup/grid/item1/imgBonus"));
}

TEST_F(ShopItemGroupTest, BadgeIconAndTapOfARow) {
  ShopItemGroup& group = NewGroup();
  group.SetShopHeart(1, Read<MstShopHeartItemList>(kHearts), Recorder());
  // The icon may turn active some steps after its row, so the test waits for it instead of
  // counting steps.
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/ShopItemGroup/grid/item0/imgIcon"); }));
  auto* bonus = canvas.Find("ShopItemGroup/grid/item0/imgBonus")->GetComponent<engine::Image>();
  ASSERT_TRUE(bonus->node().activeSelf());
  EXPECT_EQ(bonus->sprite(), group.spBonus[1]);  // 40
  ui.Step(5);
  Shot("shop_item_group");
  ASSERT_TRUE(ui.Tap("Canvas/ShopItemGroup/grid/item0/btnBuy"));
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_EQ(bought[0].goodsId, 123);
  // The record has no kind of its own; SetShopHeart supplies the 1, and the tab needs it to choose
  // the holding limit.
  EXPECT_EQ(bought[0].shopType, 1);
  EXPECT_EQ(bought[0].distCnt, 5);
  EXPECT_EQ(bought[0].price, PriceOf("velt36.heart.5"));
}

TEST_F(ShopItemGroupTest, BonusBadgesByValue) {
  ShopItemGroup& group = NewGroup();
  // A badge goes by the exact value and not by a range: 10, 40 and 99 have one, while 50 lies
  // between two of them and gets none, as do zero and a negative bonus.
  const struct {
    int bonus;
    int badge;  // -1: none
  } cases[] = {{10, 0}, {40, 1}, {99, 2}, {50, -1}, {0, -1}, {-10, -1}};
  for (const auto& c : cases) {
    // A new record for each case, so that a badge set by an earlier value cannot be taken for the
    // result of this one.
    Shop::ShopItemData data;
    group.SetBonusSprite(c.bonus, data);
    if (c.badge < 0)
      EXPECT_EQ(data.bonusPctg, nullptr) << c.bonus;
    else
      EXPECT_EQ(data.bonusPctg, group.spBonus[static_cast<std::size_t>(c.badge)]) << c.bonus;
  }
  // If the sprites had not loaded, the comparisons above could match null with null, so their
  // presence is checked separately.
  for (const auto& sprite : group.spBonus)
    EXPECT_NE(sprite, nullptr);
  for (const auto& sprite : group.spTitles)
    EXPECT_NE(sprite, nullptr);
}

TEST_F(ShopItemGroupTest, IconNamesByKind) {
  // In these cases the number is the last digit of the goods id in two places: 123 gives 03, not
  // 23, and 201 gives 01. Kind 3 puts the ticket id before it, and kind 4 has no icon, told by an
  // empty name.
  EXPECT_EQ(ShopItem::IconName(1, 123, 0), "icon_heart_03");
  EXPECT_EQ(ShopItem::IconName(2, 201, 0), "icon_coin_01");
  EXPECT_EQ(ShopItem::IconName(3, 123, 2), "icon_gticket_2_03");
  EXPECT_EQ(ShopItem::IconName(4, 401, 0), "");
}

TEST_F(ShopItemGroupTest, TicketGroupCountsTheFirstRecordsTicket) {
  auto& info = GameData::Instance()._userInfo;
  ASSERT_TRUE(info && info->userCardExpUpTicketList);
  // The two counts differ so that the number in the head tells which ticket was looked up. In the
  // first case below the first record names ticket 2, so the head shows 4 and not the 7 of ticket
  // 1.
  info->userCardExpUpTicketList->ParseJSON(mallowfen::JSONObject::Create(
      R"([{"cardExpUpTicketId": 1, "ticketCnt": 7}, {"cardExpUpTicketId": 2, "ticketCnt": 4}])"));
  const struct {
    const char* list;
    const char* count;
    int rows;
  } cases[] = {
      {R"([{"goodsId": 301, "productId": "velt36.ticket.exp3", "goodsName": "券", "distCnt": 3,
            "cardExpUpTicketId": 2},
           {"goodsId": 302, "productId": "velt36.ticket.exp3", "goodsName": "券1", "distCnt": 3,
            "cardExpUpTicketId": 1}])",
       "4", 2},
      // A first record naming no ticket shows 0, though later ones are held.
      {R"([{"goodsId": 301, "productId": "velt36.ticket.exp3", "goodsName": "券", "distCnt": 3,
            "cardExpUpTicketId": 0},
           {"goodsId": 302, "productId": "velt36.ticket.exp3", "goodsName": "券1", "distCnt": 3,
            "cardExpUpTicketId": 1}])",
       "0", 2},
      {"[]", "0", 0},
      // Not held: 0; a product the store lacks: no row.
      {R"([{"goodsId": 303, "productId": "velt36.ticket.exp3", "goodsName": "券", "distCnt": 3,
            "cardExpUpTicketId": 5},
           {"goodsId": 304, "productId": "nobody.sells.this", "goodsName": "券", "distCnt": 3,
            "cardExpUpTicketId": 5}])",
       "0", 1},
  };
  for (const auto& c : cases) {
    ShopItemGroup& group = NewGroup();
    group.SetShopCardTicket(1, Read<MstShopCardExpUpTicketList>(c.list), Recorder());
    ui.Step();
    // An empty list still shows the held count, as 0; a null list hides it, as the end of this
    // test checks.
    EXPECT_TRUE(ui.IsActive("Canvas/ShopItemGroup/head/HaveData")) << c.list;
    EXPECT_EQ(ui.TextOf("Canvas/ShopItemGroup/head/HaveData/count"), c.count) << c.list;
    EXPECT_EQ(static_cast<int>(group.grid->childCount()), c.rows) << c.list;
    EXPECT_EQ(group.imgTitle->sprite(), group.spTitles[2]);
    group.node().DestroyImmediate();
  }
  // A missing list: the title only, no held count.
  ShopItemGroup& none = NewGroup();
  none.SetShopCardTicket(1, nullptr, Recorder());
  ui.Step();
  EXPECT_FALSE(ui.IsActive("Canvas/ShopItemGroup/head/HaveData"));
  EXPECT_EQ(none.grid->childCount(), 0u);
}

TEST_F(ShopItemGroupTest, TicketRowCarriesItsTicketAndIcon) {
  ShopItemGroup& group = NewGroup();
  group.SetShopCardTicket(1, Read<MstShopCardExpUpTicketList>(R"([{"goodsId": 123,
      "productId": "velt36.ticket.exp3", "goodsName": "券", "distCnt": 3, "bonusPctg": 99,
      "cardExpUpTicketId": 2}])"),
                          Recorder());
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/ShopItemGroup/grid/item0/imgIcon"); }));
  EXPECT_TRUE(ui.IsActive("Canvas/ShopItemGroup/grid/item0/imgBonus"));
  ASSERT_TRUE(ui.Tap("Canvas/ShopItemGroup/grid/item0/btnBuy"));
  ASSERT_EQ(bought.size(), 1u);
  // The record's cardExpUpTicketId reaches the buyer as ticketId, by which the tab finds the held
  // count for its limit.
  EXPECT_EQ(bought[0].ticketId, 2);
  EXPECT_EQ(bought[0].shopType, 3);
}

TEST_F(ShopItemGroupTest, MissingCoinListShowsTheTitleOnly) {
  ShopItemGroup& group = NewGroup();
  group.SetShopCoin(1, nullptr, Recorder());
  ui.Step();
  EXPECT_EQ(group.imgTitle->sprite(), group.spTitles[1]);
  EXPECT_EQ(group.grid->childCount(), 0u);
  // The kind is set even when there is no list to read, just as the title is.
  EXPECT_EQ(group.shopType, 2);
}

// Banners: a masked one shows its mask and message and ignores taps; a
// picture wider than the frame is scaled down with its aspect kept.
TEST_F(ShopItemGroupTest, BannerMaskMessageTapAndWidth) {
  std::vector<Shop::ShopItemData> taps;
  auto onBuy = [&](Shop::ShopItemData item) { taps.push_back(std::move(item)); };
  // The banner is sized from the sprite's rect, so one white texture can serve for a picture of
  // any size.
  auto picture = [](int w, int h) {
    return engine::Sprite::Create(engine::Texture::White(),
                                  engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)));
  };

  ShopBannerItem& masked = engine::Instantiate(ShopBannerItemTemplate(), canvas);
  Shop::ShopItemData gbt;
  gbt.goodsId = 401;
  gbt.shopType = 4;
  // A dispType of 2 masks the banner and 1 leaves it open; the second half reuses this record with
  // only that field changed.
  gbt.dispType = 2;
  gbt.msg = "ただいま使用中";
  masked.SetBannerItemData(gbt, onBuy);
  // The mask waits for the picture: setting the data alone, or a null picture, does not bring it
  // up.
  EXPECT_FALSE(masked.imgMask->node().activeSelf());
  masked.SetImage(nullptr);  // ignored
  masked.SetImage(picture(1200, 300));
  ui.Step();
  EXPECT_TRUE(masked.imgMask->node().activeSelf());
  EXPECT_EQ(masked.txtMsg->text, "ただいま使用中");
  // The width of 1200 is cut to 600, a scale of 0.5, and the same scale turns the height of 300
  // into 150. The 400 wide picture below already fits and keeps its width.
  EXPECT_FLOAT_EQ(masked.node().rect().sizeDelta.x, 600);
  EXPECT_FLOAT_EQ(masked.node().rect().sizeDelta.y, 150);
  // The tap does land on the masked banner; it is the banner that drops it, so nothing reaches the
  // callback.
  ASSERT_TRUE(ui.Tap(masked.banner->node()));
  EXPECT_TRUE(taps.empty());
  masked.node().DestroyImmediate();

  ShopBannerItem& open = engine::Instantiate(ShopBannerItemTemplate(), canvas);
  gbt.dispType = 1;
  open.SetBannerItemData(gbt, onBuy);
  open.SetImage(picture(400, 200));
  ui.Step();
  EXPECT_FALSE(open.imgMask->node().activeSelf());
  EXPECT_FLOAT_EQ(open.node().rect().sizeDelta.x, 400);
  ASSERT_TRUE(ui.Tap(open.banner->node()));
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0].goodsId, 401);
}

}  // namespace
