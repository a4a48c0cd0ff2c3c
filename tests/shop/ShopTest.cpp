// The shop tab's decisions on a tap: the holding limits at their edges, a
// restore while the pipeline is busy, and the purchase outcomes' messages.
#include "shop/Shop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "api/protocol/cancelPurchase.h"
#include "data/ConstLanguage.h"
#include "data/GameData.h"
#include "data/model/userData.h"
#include "data/model/userIcon.h"
#include "data/model/userInfo.h"
#include "engine/scene/Node.h"
#include "platform/RecordingUrlOpener.h"
#include "shop/ShopBannerItem.h"
#include "shop/ShopFixture.h"
#include "shop/ShopPopups.h"
#include "shop/subscription/SubscriptionComp.h"
#include "shop/subscription/SubscriptionPeriod.h"
#include "ui/Indicator.h"
#include "ui/Rect.h"

namespace {

constexpr const char* kDialog = "Canvas/MenuPopup/DialogOK";

// Adds to the shop fixture what the tab's tests share: building a tab below the popups, and
// reading and closing the one-button message dialog through which the tab reports its decisions.
class ShopTest : public shoptest::ShopFixture {
 protected:
  Shop& NewShop() {
    Shop& shop = engine::Instantiate(ShopTemplate(), canvas);
    ui::Fill().ApplyTo(shop.node().rect());
    // Under the popups, as the menu scene's panels are.
    shop.node().SetSiblingIndex(0);
    return shop;
  }
  // Gives an empty string when no dialog is open, so a comparison with an expected message fails
  // instead of reading a node that is not there.
  std::string DialogText() {
    return ui.Find(kDialog) ? ui.TextOf(std::string(kDialog) + "/text_body") : std::string();
  }
  // Does nothing when no dialog is open, so it can be called after every case. It waits until the
  // node is gone, because a dialog still closing would lend its old text to the next case.
  void CloseDialog() {
    if (ui.Find(kDialog)) {
      ASSERT_TRUE(ui.Tap(std::string(kDialog) + "/btnOK"));
      ASSERT_TRUE(ui.StepUntil([&] { return ui.Find(kDialog) == nullptr; }));
    }
  }
};

TEST_F(ShopTest, HoldingLimitsAllowTheCapItselfAndRefuseOneMore) {
  userData& user = *GameData::Instance()._userData;
  auto& tickets = *GameData::Instance()._userInfo->userCardExpUpTicketList;
  tickets.ParseJSON(
      mallowfen::JSONObject::Create(R"([{"cardExpUpTicketId": 1, "ticketCnt": 9990}])"));
  struct Case {
    const char* what;
    int shopType;
    int distCnt;
    int ticketId;
    bool refused;
  };
  // The holdings start 9 below each cap, so a count of 9 lands on it and 10 passes it: 9990 + 9 =
  // 9999 is allowed, 9990 + 10 = 10000 is refused. Ticket 2 has no entry in the held list, so no
  // limit applies to it and even 10000 goes through.
  const Case cases[] = {
      {"hearts to 9999", 1, 9, 0, false},        {"hearts to 10000", 1, 10, 0, true},
      {"coins to 999999999", 2, 9, 0, false},    {"coins past the cap", 2, 10, 0, true},
      {"held ticket to 9999", 3, 9, 1, false},   {"held ticket past", 3, 10, 1, true},
      {"a ticket not held", 3, 10000, 2, false},
  };
  Shop& shop = NewShop();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Hearts and coins are set again for every case, so that a purchase that went through cannot
    // move the edge for the next one.
    user.heartItemCnt = 9990;
    user.coin = 999999990;
    // The call counter runs on through the whole test, so each case compares with its value just
    // before the tap.
    const int before = api.Count("declarePurchase");
    Shop::ShopItemData item;
    item.shopType = c.shopType;
    item.goodsId = 101;
    // The product is the same for every kind; the limit is chosen by shopType, distCnt and
    // ticketId.
    item.productId = "velt36.heart.5";
    item.distCnt = c.distCnt;
    item.ticketId = c.ticketId;
    shop.OnBuyItem(item);
    // Both conditions are needed: the pipeline must be idle and the tab must have let go of its
    // pending item, whether the purchase was refused or went on.
    ASSERT_TRUE(ui.StepUntil([&] { return manager->isBusy == false && !shop.buyItemData; }));
    ui.Step(5);
    // The limit is decided in the tab before anything is sent: a refusal shows its dialog and
    // declares nothing, while an allowed purchase declares exactly once.
    if (c.refused) {
      EXPECT_EQ(DialogText(), ConstLanguage::shopMaxOverAlert);
      EXPECT_EQ(api.Count("declarePurchase"), before);
    } else {
      EXPECT_EQ(api.Count("declarePurchase"), before + 1);
    }
    CloseDialog();
    // Whatever the server made of the declaration is closed too.
    ui.Step(5);
    // The loop is bounded, so an error dialog that keeps coming back cannot hold the test for
    // ever.
    for (int i = 0; i < 3 && ui.Find("Canvas/MenuPopup/DialogNetError"); ++i) {
      ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogNetError/buttonClose"));
      ui.Step(5);
    }
    CloseDialog();
  }
}

TEST_F(ShopTest, ARestoreWhileThePipelineIsBusyIsRefusedAtOnce) {
  Shop& shop = NewShop();
  // The flag is set by hand, as no purchase is running that would raise it.
  manager->isBusy = true;
  shop.OnRestore(501);
  ui.Step(3);
  // Lowered before the checks, because a failed ASSERT leaves the test at once and would otherwise
  // leave the pipeline marked busy.
  manager->isBusy = false;
  EXPECT_EQ(DialogText(), ConstLanguage::shopBillingProcessAlert);
  ASSERT_NE(Indicator::Instance(), nullptr);
  // A refused restore starts no work, so there is no later result that would take the indicator
  // down; it has to be off already.
  EXPECT_FALSE(Indicator::Instance()->show);
}

TEST_F(ShopTest, PurchaseOutcomesShowTheirMessagesAndKeepTheTab) {
  using R = PurchaseManager::PurchaseResult;
  struct Case {
    R result;
    bool withReply;
    const char* text;
  };
  const Case cases[] = {
      {R::CANCEL, true, ConstLanguage::shopCancelPurchase},
      {R::FAILED, true, ConstLanguage::shopFailedPurchase},
      {R::CANCEL, false, ConstLanguage::shopCancelPurchase},
      {R::FAILED, false, ConstLanguage::shopFailedPurchase},
  };
  Shop& shop = NewShop();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // An empty item is enough to make a purchase pending; OnResultAPI must clear it, as checked
    // below.
    shop.buyItemData = Shop::ShopItemData{};
    ClientBase::ProtocolPtr reply;
    // Each outcome is tried with and without a reply, since the message goes by the result and
    // must not depend on a protocol object being there.
    if (c.withReply) reply = std::make_shared<mallowfen::protocol::cancelPurchase>();
    // The API status is SUCCESS here so that the purchase result picks the message; a failed API
    // call leads to another dialog, which the last test covers.
    shop.OnResultAPI(c.result, ClientBase::SUCCESS, reply);
    ui.Step(3);
    EXPECT_EQ(DialogText(), c.text);
    EXPECT_FALSE(shop.buyItemData);
    CloseDialog();
  }
}

// A scripted catalogue: an affiliate, a masked GBT watch and one without a
// picture, a heart pack with only a Japanese picture, a record the store
// does not sell, two subscriptions, no coin list at all, one ticket.
constexpr const char* kCatalogue = R"({
  "affiliateBannerUrl": "https://127.0.0.1/shop/affiliate.png",
  "affiliateUrl": "https://velt36.example/aff",
  "mstShopGbtItemList": [
    {"goodsId": 401, "productId": "velt36.gbt.watch", "goodsName": "GBT", "distCnt": 1,
     "dispType": 2, "msg": "準備中", "jpImageUrl": "https://127.0.0.1/shop/401.png",
     "fcImageUrl": "https://127.0.0.1/shop/401.png"},
    {"goodsId": 402, "productId": "velt36.gbt.watch", "goodsName": "GBT絵なし", "distCnt": 1,
     "dispType": 1, "msg": "", "jpImageUrl": "", "fcImageUrl": ""}],
  "mstShopHeartItemList": [
    {"goodsId": 101, "productId": "velt36.heart.5", "goodsName": "ハート5個", "distCnt": 5,
     "bonusPctg": 0, "jpImageUrl": "https://127.0.0.1/shop/101.png", "fcImageUrl": ""},
    {"goodsId": 109, "productId": "nobody.sells.this", "goodsName": "幻", "distCnt": 5,
     "bonusPctg": 0, "jpImageUrl": "https://127.0.0.1/shop/109.png", "fcImageUrl": ""}],
  "mstShopSubscriptionItemList": [
    {"goodsId": 501, "productId": "velt36.pass.monthly", "goodsName": "パス", "distCnt": 30,
     "jpImageUrl": "https://127.0.0.1/shop/501.png", "fcImageUrl": "https://127.0.0.1/shop/501.png",
     "isDispBuyButton": true, "isDispRestoreButton": true, "limitDtMessage": "30日間"},
    {"goodsId": 502, "productId": "velt36.pass.monthly", "goodsName": "パス2", "distCnt": 30,
     "jpImageUrl": "https://127.0.0.1/shop/502.png", "fcImageUrl": "https://127.0.0.1/shop/502.png",
     "isDispBuyButton": true, "isDispRestoreButton": true, "limitDtMessage": "30日間"}],
  "mstShopCardExpUpTicketList": [
    {"goodsId": 301, "productId": "velt36.ticket.exp3", "goodsName": "チケット", "distCnt": 3,
     "bonusPctg": 0, "cardExpUpTicketId": 1}]
})";

// What the tab shows under its content, in screen order, as "name:goodsId".
std::vector<std::string> Shown(const Shop& shop) {
  std::vector<std::string> out;
  engine::Node* content = shop.content.get();
  // The test on content makes a tab without one yield an empty list.
  for (std::size_t i = 0; content && i < content->childCount(); ++i) {
    engine::Node* child = content->GetChild(i);
    std::string entry = child->name();
    // Only banners get the goods id; groups keep their bare name. The affiliate has no goods
    // behind it, so its item's id of 0 gives "banner0:0".
    if (auto* b = child->GetComponent<ShopBannerItem>())
      entry += ":" + std::to_string(b->item.goodsId);
    out.push_back(entry);
  }
  return out;
}

TEST_F(ShopTest, TheCatalogueIsLaidOutByStoreKindAndProduct) {
  struct Case {
    int countryType;
    std::vector<std::string> shown;
    int heartRows;
  };
  // The number in a banner's name and its place on screen differ. Names count affiliate, GBT,
  // hearts, subscriptions, but the first subscription is placed right after the affiliate: for
  // store 1 goods 501 is banner3 and stands second, while 502 stays last. Goods 402 has no picture
  // and 109 no product in the store, so neither appears.
  const Case cases[] = {
      {1,
       {"banner0:0", "banner3:501", "banner1:401", "banner2:101", "banner4:502", "groupHeart",
        "groupCoin", "groupTicket"},
       0},
      // Elsewhere the heart pack has no picture: a row, not a banner.
      {3,
       {"banner0:0", "banner2:501", "banner1:401", "banner3:502", "groupHeart", "groupCoin",
        "groupTicket"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.countryType);
    Shop& shop = NewShop();
    shop.node().SetActive(true);
    // The country is set and the reply prepared before GetMstShop, which sends the country with
    // its request; the check of the request's keys below relies on that.
    shop.countryType = c.countryType;
    api.Reply("getMstShop", kCatalogue);
    shop.GetMstShop();
    // Three groups come out of this catalogue whatever their lists hold, even the missing coin
    // list, so their count tells that the layout has been built.
    ASSERT_TRUE(ui.StepUntil([&] { return shop.shopItemGroups.size() == 3; }));
    ui.Step(2);
    EXPECT_EQ(Shown(shop), c.shown);
    EXPECT_EQ(api.Keys("getMstShop"), "\"countryType\":" + std::to_string(c.countryType));
    // Without a coin list the coin group has its title and no row.
    EXPECT_TRUE(ui.IsActive("Canvas/Shop/scroll/content/groupCoin/head/imgTitle"));
    EXPECT_EQ(ui.Find("Canvas/Shop/scroll/content/groupCoin/grid/item0"), nullptr);
    EXPECT_EQ(ui.IsActive("Canvas/Shop/scroll/content/groupHeart/grid/item0"), c.heartRows == 1);
    EXPECT_TRUE(ui.IsActive("Canvas/Shop/scroll/content/groupTicket/grid/item0"));
    // The next case looks up the same paths, so this tab has to be gone before another is built.
    shop.node().DestroyImmediate();
  }
}

TEST_F(ShopTest, TheAffiliateOpensItsPageAndAMaskedBannerIgnoresTaps) {
  auto opener = std::make_unique<platform::RecordingUrlOpener>();
  // Install takes the opener over, so this pointer is the test's way to what was recorded. It must
  // not be used after another opener is installed at the end.
  platform::RecordingUrlOpener* urls = opener.get();
  platform::UrlOpener::Install(std::move(opener));
  Shop& shop = NewShop();
  shop.node().SetActive(true);
  api.Reply("getMstShop", kCatalogue);
  shop.GetMstShop();
  ASSERT_TRUE(ui.StepUntil([&] { return shop.shopItemGroups.size() == 3; }));
  ui.Step(2);
  // Taken after the layout, so that the comparison below covers only what the taps cause.
  const int declared = api.Count("declarePurchase");
  ASSERT_TRUE(ui.Tap("Canvas/Shop/scroll/content/banner0/banner"));
  ui.Step(2);
  EXPECT_EQ(urls->opened(), std::vector<std::string>{"https://velt36.example/aff"});
  // The masked GBT watch: visible, no purchase.
  shop.lstBannerItems[1]->OnBuy();
  ui.Step(5);
  // OnBuy was called directly on the second banner, goods 401, so it is the banner's own state
  // that stops the purchase and not a tap that failed to reach it.
  EXPECT_EQ(api.Count("declarePurchase"), declared);
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/DialogOK"), nullptr);
  platform::UrlOpener::Install(nullptr);
}

// A restore with nothing held and a server failure of a purchase: the
// restore-failed view, the API error dialog; the tab is not rebuilt.
TEST_F(ShopTest, RestoreWithNothingHeldShowsTheFailedViewAndAServerFailureItsDialog) {
  // A finished restore opens this popup, so its template must be known before OnRestore runs. The
  // function passes the opener's arguments on to ShowRestore, where false selects the failed view.
  popups->templates.Register<ShopPopups::SubscriptionCompRestore>(
      SubscriptionCompTemplate(),
      [](SubscriptionComp& p, bool ok, PopupOkDelegate f) { p.ShowRestore(ok, f); });
  Shop& shop = NewShop();
  shop.OnRestore(501);
  const std::string comp = "Canvas/MenuPopup/SubscriptionComp";
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(comp + "/goRestore/goFailed"); }));
  EXPECT_FALSE(ui.IsActive(comp + "/goRestore/goSuccess"));
  // The indicator may go down later than the popup comes up, so the test runs on before looking at
  // it.
  ui.Step(70);
  EXPECT_FALSE(Indicator::Instance()->show);
  ASSERT_TRUE(ui.Tap(comp + "/btnOK"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.Find(comp) == nullptr; }));

  // A purchase the server failed: its error dialog, nothing rebuilt.
  shop.buyItemData = Shop::ShopItemData{};
  // The API failure outranks the purchase result: FAILED with a successful call shows a DialogOK,
  // as the outcomes test checks, but here only the network error dialog may appear.
  shop.OnResultAPI(PurchaseManager::PurchaseResult::FAILED, ClientBase::API_FIALED,
                   std::make_shared<mallowfen::protocol::cancelPurchase>());
  ASSERT_TRUE(ui.StepUntil([&] { return ui.Find("Canvas/MenuPopup/DialogNetError") != nullptr; }));
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/DialogOK"), nullptr);
  EXPECT_FALSE(shop.buyItemData);
  // This test never loads the catalogue, so any group found here would mean that the result had
  // caused a rebuild.
  EXPECT_TRUE(shop.shopItemGroups.empty());
}

}  // namespace
