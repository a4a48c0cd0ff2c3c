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
#include "shop/ShopFixture.h"
#include "ui/Indicator.h"

namespace {

constexpr const char* kDialog = "Canvas/MenuPopup/DialogOK";

class ShopTest : public shoptest::ShopFixture {
 protected:
  Shop& NewShop() { return engine::Instantiate(ShopTemplate(), canvas); }
  std::string DialogText() {
    return ui.Find(kDialog) ? ui.TextOf(std::string(kDialog) + "/text_body") : std::string();
  }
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
  const Case cases[] = {
      {"hearts to 9999", 1, 9, 0, false},        {"hearts to 10000", 1, 10, 0, true},
      {"coins to 999999999", 2, 9, 0, false},    {"coins past the cap", 2, 10, 0, true},
      {"held ticket to 9999", 3, 9, 1, false},   {"held ticket past", 3, 10, 1, true},
      {"a ticket not held", 3, 10000, 2, false},
  };
  Shop& shop = NewShop();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    user.heartItemCnt = 9990;
    user.coin = 999999990;
    const int before = api.Count("declarePurchase");
    Shop::ShopItemData item;
    item.shopType = c.shopType;
    item.goodsId = 101;
    item.productId = "velt36.heart.5";
    item.distCnt = c.distCnt;
    item.ticketId = c.ticketId;
    shop.OnBuyItem(item);
    ASSERT_TRUE(ui.StepUntil([&] { return manager->isBusy == false && !shop.buyItemData; }));
    ui.Step(5);
    if (c.refused) {
      EXPECT_EQ(DialogText(), ConstLanguage::shopMaxOverAlert);
      EXPECT_EQ(api.Count("declarePurchase"), before);
    } else {
      EXPECT_EQ(api.Count("declarePurchase"), before + 1);
    }
    CloseDialog();
    // Whatever the server made of the declaration is closed too.
    ui.Step(5);
    while (ui.Find("Canvas/MenuPopup/DialogNetError")) {
      ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogNetError/buttonClose"));
      ui.Step(5);
    }
    CloseDialog();
  }
}

TEST_F(ShopTest, ARestoreWhileThePipelineIsBusyIsRefusedAtOnce) {
  Shop& shop = NewShop();
  manager->isBusy = true;
  shop.OnRestore(501);
  ui.Step(3);
  manager->isBusy = false;
  EXPECT_EQ(DialogText(), ConstLanguage::shopBillingProcessAlert);
  ASSERT_NE(Indicator::Instance(), nullptr);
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
    shop.buyItemData = Shop::ShopItemData{};
    ClientBase::ProtocolPtr reply;
    if (c.withReply) reply = std::make_shared<mallowfen::protocol::cancelPurchase>();
    shop.OnResultAPI(c.result, ClientBase::SUCCESS, reply);
    ui.Step(3);
    EXPECT_EQ(DialogText(), c.text);
    EXPECT_FALSE(shop.buyItemData);
    CloseDialog();
  }
}

}  // namespace
