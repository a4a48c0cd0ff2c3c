// The goods list of an exchange event against the reference server: rows and
// ownership, the currency line and icon, the card grid, refreshes, trades and
// their failures.
#include <gtest/gtest.h>

#include <string>

#include "api/Client.h"
#include "data/GameData.h"
#include "data/model/userData.h"
#include "data/model/userIcon.h"
#include "data/model/userInfo.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"
#include "shop/exchange/ExchangeCardSelectItem.h"
#include "shop/exchange/ExchangeFixture.h"
#include "shop/exchange/ExchangeSelectItem.h"
#include "support/LogCapture.h"

namespace {

// Runs the exchange goods list against the reference server and reads the outcome from the node
// tree, the popup's fields and the recorded requests. A test sets the player's counters first
// where they matter, opens an event with its goods, then taps rows and steps frames until the
// popup stack or the requests settle. Each goods entry gives goods number, reward type, reward id,
// quantity, price and an optional new mark. Rows are addressed by position from 0, not by goods
// number. Counters must be set before the list is opened, since the tests expect its currency line
// to show them.
class ExchangeSelectTest : public ExchangeFixture {
 protected:
  // Merges nothing locally: the values go to the server's profile and reach the game with its
  // replies. The text must be valid JSON such as {"coin":299}, because the parse throws on
  // malformed text.
  void SetCounters(const std::string& counters) {
    api.server().Admin("POST", "profile", nlohmann::json{{"set", nlohmann::json::parse(counters)}});
  }
  // Depth of the popup stack: 1 is the goods list alone, 2 means a confirmation or dialog lies
  // over it.
  std::size_t Stacked() const { return manager->goStack.size(); }
};

TEST_F(ExchangeSelectTest, OwnedIconsTitlesStampsAndHeldCardsAreMarkedAndIgnoreTaps) {
  // The new player holds icon 901, title 1 and stamp 1; the server's list of
  // held cards has the starter card 10111.
  ExchangeSelect& goods = Open(Event(1, 1,
                                     {{1, 40, 901, 1, 10},
                                      {2, 40, 13, 1, 10},
                                      {3, 50, 1, 1, 10},
                                      {4, 60, 1, 1, 10},
                                      {5, 20, 0, 100, 10},
                                      {6, 74, 0, 1, 10},
                                      {7, 60, 101, 1, 10}}));
  // The reward type picks the list an id is looked up in. Rows 2 and 3 both carry id 1, once as a
  // title and once as a stamp, while icon 13 and stamp 101 are not held. Rows 4 and 5, with id 0,
  // are never marked.
  const bool owned[] = {true, false, true, true, false, false, false};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ui.IsActive(Row(i) + "/goExchanged"), owned[i]);
    EXPECT_EQ(goods.exchangeItems[i]->exchangeData.isGet, owned[i]);
  }
  // A stamp shows no quantity; the others "x" and their count.
  EXPECT_FALSE(ui.IsActive(Row(3) + "/goAmount"));
  EXPECT_EQ(ui.TextOf(Row(4) + "/goAmount/txtAmount"), "x100");
  // An owned row's tap opens nothing.
  ASSERT_TRUE(ui.Tap(Row(0)));
  ui.Step(2);
  EXPECT_EQ(Stacked(), 1u);
  // The same tap on a row not owned raises the stack to 2, which shows that the first tap was
  // ignored because of ownership and not because taps have no effect here.
  ASSERT_TRUE(ui.Tap(Row(1)));
  ui.Step(2);
  EXPECT_EQ(Stacked(), 2u);
  EXPECT_TRUE(ui.IsActive("Canvas/MenuPopup/ExchangeConfirm/goConfirm"));
}

TEST_F(ExchangeSelectTest, WithoutThePlayersListsNothingCountsAsOwned) {
  auto& info = *GameData::Instance()._userInfo;
  // The lists become null, not empty, so the three lookups have to answer false without reading
  // through the pointer.
  info.userIconList.reset();
  info.userSyogoList.reset();
  info.userStampList.reset();
  EXPECT_FALSE(ExchangeSelect::IsHaveIcon(901));
  EXPECT_FALSE(ExchangeSelect::IsHaveSyogo(1));
  EXPECT_FALSE(ExchangeSelect::IsHaveStamp(1));
  // A reply without held cards: no card counts as held.
  api.Reply("getExchangeInfo", "{}");
  // Card 10111 is the starter card that is marked as held elsewhere in these tests; only the empty
  // reply makes the difference.
  ExchangeSelect& goods = Open(Event(5, 5, {{1, 30, 10111, 1, 1000}}));
  EXPECT_EQ(goods.UserHoldCards, nullptr);
  EXPECT_FALSE(ui.IsActive(Row(0) + "/goExchanged"));
}

TEST_F(ExchangeSelectTest, ACardEventLaysItsCellsOutInTheCardGridWithGroupedPrices) {
  // Goods of a card event end up in exchangeCardItems instead of exchangeItems. The sixth value of
  // the second entry sets its new mark.
  ExchangeSelect& goods = Open(Event(5, 5,
                                     {{1, 30, 10111, 1, 1000},
                                      {2, 30, 10241, 1, 12000, 1},
                                      {3, 30, 10141, 1, 500},
                                      {4, 30, 10151, 1, 500},
                                      {5, 30, 10152, 1, 500}}));
  ui.Step(2);
  ASSERT_EQ(goods.exchangeCardItems.size(), 5u);
  const engine::RectOffset& padding = goods.gridLayoutGroup->padding;
  EXPECT_EQ(padding.left, -5);
  EXPECT_EQ(padding.right, 0);
  EXPECT_EQ(padding.top, 60);
  EXPECT_EQ(padding.bottom, 30);
  engine::Node& content = *goods.scroll->content;
  const auto origin = engine::GetWorldCorners(content)[1];  // top left
  struct Cell {
    float x, y;
  };
  // Offsets from the content's top left corner. Columns are 150 apart, the cell width, so there is
  // no gap: -5, 145, 295, 445. The fifth card wraps to the next line at 60 + 198 + 50 = 308, that
  // is top padding, cell height and a gap of 50.
  const Cell cells[] = {{-5, 60}, {145, 60}, {295, 60}, {445, 60}, {-5, 308}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    engine::Node& cell = goods.exchangeCardItems[i]->node();
    const auto corner = engine::GetWorldCorners(cell)[1];
    EXPECT_FLOAT_EQ(corner.x - origin.x, cells[i].x);
    // World y grows upwards, so the subtraction is turned round to give a positive distance down
    // from the top.
    EXPECT_FLOAT_EQ(origin.y - corner.y, cells[i].y);
    EXPECT_FLOAT_EQ(engine::GetSize(cell).x, 150);
    EXPECT_FLOAT_EQ(engine::GetSize(cell).y, 198);
  }
  // The starter card is held; the others are not.
  EXPECT_TRUE(ui.IsActive(Row(0) + "/goExchanged"));
  EXPECT_FALSE(ui.IsActive(Row(1) + "/goExchanged"));
  EXPECT_EQ(ui.TextOf(Row(1) + "/price/txtCoin"), "12,000");
  EXPECT_TRUE(ui.IsActive(Row(1) + "/goNew"));
  EXPECT_EQ(ui.SpriteName(Row(1) + "/price/imgUnit0"), "iconExchange/icon_exchange_0000");
}

TEST_F(ExchangeSelectTest, OtherEventsKeepTheTemplatesGrid) {
  ExchangeSelect& goods = Open(Event(1, 1, {{1, 20, 0, 100, 10}}));
  // Cells of 180 and a top padding of 10, against 150 and 60 for cards: the card layout must not
  // be applied to other events.
  EXPECT_EQ(goods.gridLayoutGroup->cellSize.x, 180);
  EXPECT_EQ(goods.gridLayoutGroup->padding.top, 10);
}

TEST_F(ExchangeSelectTest, TheEmeraldShopShowsEmeraldsAndItsOwnCurrencyIcon) {
  SetCounters(R"({"kiramekiPt":1234,"coin":5})");
  Open(Event(3, 3, {{1, 40, 21, 1, 50}}));
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/ExchangeSelect/txtChangeUnitNum"), "所持エメラルド：1,234");
  EXPECT_EQ(ui.SpriteName(Row(0) + "/imgUnit0"), "iconExchange/icon_exchange_0004");
  // Emeralds are compared with the price: 1,234 buys it, the 5 coins do not matter.
  ASSERT_TRUE(ui.Tap(Row(0)));
  ui.Step(2);
  EXPECT_TRUE(ui.IsActive("Canvas/MenuPopup/ExchangeConfirm/goConfirm"));
  // The confirmation prints plain digits, while the list's currency line groups them.
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/ExchangeConfirm/goConfirm/txtCoinBefore"), "1234");
}

TEST_F(ExchangeSelectTest, ACoinEventShowsCoinsWithSeparators) {
  SetCounters(R"({"coin":1234567})");
  Open(Event(1, 1, {{1, 20, 0, 100, 10}}));
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/ExchangeSelect/txtChangeUnitNum"), "所持コイン：1,234,567");
}

TEST_F(ExchangeSelectTest, AMissingCurrencyIconLeavesTheRowsWithoutOne) {
  ExchangeSelect* popup = MenuPopup::Open<exchangepopup::Select>(PopupPlace::stacked, nullptr);
  ASSERT_NE(popup, nullptr);
  // The goods must be in place before the icon is asked for, because the rows are built from them
  // once the load has answered, even when it found nothing.
  popup->mst = Event(1, 1, {{1, 20, 0, 100, 10}});
  popup->LoadUnitIcon(7);  // there is no icon_exchange_0007
  ASSERT_TRUE(ui.StepUntil([&] { return popup->exchangeItems.size() == 1; }));
  EXPECT_EQ(popup->spUnit, nullptr);
  EXPECT_FALSE(ui.IsActive(Row(0) + "/imgUnit0"));
  EXPECT_TRUE(ui.IsActive(Row(0)));
}

TEST_F(ExchangeSelectTest, AFailedRefreshIsSilentAndKeepsTheHeldCards) {
  ExchangeSelect& goods = Open(Event(5, 5, {{1, 30, 10111, 1, 1000}}));
  ASSERT_TRUE(ui.IsActive(Row(0) + "/goExchanged"));
  // Set after Open, so that the first load succeeds and only the refresh meets the error.
  api.Fault("getExchangeInfo", "http500");
  engine::Ref<ExchangeCardSelectItem> before = goods.exchangeCardItems[0];
  goods.UpdateList();
  // The rows are made again after the failure too.
  ASSERT_TRUE(ui.StepUntil([&] { return !before && goods.exchangeCardItems.size() == 1; }));
  ui.Step(2);
  // A depth of 1 means that no error dialog was stacked on the list.
  EXPECT_EQ(Stacked(), 1u);
  ASSERT_EQ(goods.exchangeCardItems.size(), 1u);
  EXPECT_TRUE(ui.IsActive(Row(0) + "/goExchanged"));
}

TEST_F(ExchangeSelectTest, HoldingsBelowThePriceShowTheShortageAndSendNothing) {
  SetCounters(R"({"coin":299})");
  // The two prices sit on either side of the limit: 299 coins are one short of 300 and exactly
  // enough for 299.
  Open(Event(1, 1, {{101, 40, 13, 1, 300}, {102, 40, 14, 1, 299}}));
  ASSERT_TRUE(ui.Tap(Row(0)));
  ui.Step(2);
  EXPECT_TRUE(ui.IsActive("Canvas/MenuPopup/ExchangeConfirm/goError"));
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/ExchangeConfirm/goError/txtMsg"),
            "所持コインが足りません。");
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/ExchangeConfirm/goError/btnClose"));
  ui.Step(2);
  EXPECT_EQ(api.Count("exchange"), 0);
  // Equal to the price: the confirmation, with nothing left after.
  ASSERT_TRUE(ui.Tap(Row(1)));
  ui.Step(2);
  EXPECT_TRUE(ui.IsActive("Canvas/MenuPopup/ExchangeConfirm/goConfirm"));
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/ExchangeConfirm/goConfirm/txtCoinAfter"), "0");
}

TEST_F(ExchangeSelectTest, ATradeClosesTheConfirmationShowsTheCompletionAndRefreshesOwnership) {
  SetCounters(R"({"coin":5000})");
  // Goods 101 of the server's coin shop: icon 13 for 300.
  Open(Event(1, 1, {{101, 40, 13, 1, 300}}));
  // Opening the list may already have sent this request, so later counts are compared with this
  // one and not with zero.
  const int refreshes = api.Count("getExchangeInfo");
  ASSERT_TRUE(ui.Tap(Row(0)));
  ui.Step(2);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/ExchangeConfirm/goConfirm/btnChange"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogOK/text_body"); }));
  // The goods number is the only key expected here; no price or quantity goes with it.
  EXPECT_EQ(api.Keys("exchange"), R"("goodsId":101)");
  EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/ExchangeConfirm"));
  ASSERT_TRUE(ui.StepUntil(
      [&] { return api.Count("getExchangeInfo") == refreshes + 1 && !client().currentAPI; }));
  ui.Step(10);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogOK/btnOK"));
  ui.Step(2);
  EXPECT_TRUE(ui.IsActive(Row(0) + "/goExchanged"));
  // 5,000 coins less the price of 300.
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/ExchangeSelect/txtChangeUnitNum"), "所持コイン：4,700");
}

TEST_F(ExchangeSelectTest, ARefusedTradeShowsTheServersMessageAndDoesNotRefresh) {
  // 9,995 heart items and 9 more would make 10,004. The coins cover the price of 90 easily, so a
  // shortage cannot be the reason for the refusal.
  SetCounters(R"({"coin":5000,"heartItemCnt":9995})");
  // Goods 106 of the server's coin shop: heart items x9, past the cap.
  Open(Event(1, 1, {{106, 10, 0, 9, 90}}));
  const int refreshes = api.Count("getExchangeInfo");
  ASSERT_TRUE(ui.Tap(Row(0)));
  ui.Step(2);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/ExchangeConfirm/goConfirm/btnChange"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogNetError"); }));
  EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/ExchangeConfirm"));
  // Half a second of frames gives a wrongly sent refresh time to show up in the count.
  ui.Step(30);
  EXPECT_EQ(api.Count("getExchangeInfo"), refreshes);
  EXPECT_EQ(GameData::Instance()._userData->heartItemCnt, 9995);
  EXPECT_EQ(GameData::Instance()._userData->coin, 5000);
}

TEST_F(ExchangeSelectTest, AYesThatCannotBeSentClosesTheConfirmation) {
  ExchangeSelect& goods = Open(Event(1, 1, {{101, 40, 13, 1, 300}}));
  (void)goods;
  ASSERT_TRUE(ui.Tap(Row(0)));
  ui.Step(2);
  ASSERT_TRUE(ui.IsActive("Canvas/MenuPopup/ExchangeConfirm/goConfirm"));
  // Logged out: the trade is not queued.
  GameData::Instance().token.clear();
  support::LogCapture log;
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/ExchangeConfirm/goConfirm/btnChange"));
  ui.Step(2);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "could not be sent"));
  EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/ExchangeConfirm"));
  EXPECT_EQ(Stacked(), 1u);
  EXPECT_TRUE(ui.IsActive("Canvas/MenuPopup/ExchangeSelect"));
  // With nothing sent, no reply will come to withdraw the indicator, so it must not be left
  // covering the screen.
  EXPECT_FALSE(ui.IsActive("Canvas/Indicator/mask"));
  EXPECT_EQ(api.Count("exchange"), 0);
}

TEST_F(ExchangeSelectTest, TheCompletionTextFollowsTheRewardType) {
  const std::string done = "<size=24>交換が完了しました。</size>";
  // Four reward types share this sentence and differ only in the name of the profile entry.
  auto profile = [&](const char* name) {
    return done + "\n\n<size=20>交換したアイテムは、「プロフィール」の\n「" + name +
           "変更」から確認できます。</size>";
  };
  struct Case {
    int rewardType;
    std::string text;
  };
  for (const Case& c : {
           Case{
               30,
               done + "\n\n<size=20>交換したカードは、「コレクション画面」で確認できます。</size>"},
           Case{40, profile("アイコン")},
           Case{50, profile("称号")},
           Case{60, profile("シュタンプ")},
           Case{65, profile("サイリウム")},
           Case{70, done + "\n\n<size=20>"
                           "交換したアイテムは、「プレゼントボックス」から確認できます。</size>"},
           Case{74, done + "\n\n<size=20>交換したアイテムは、「ガチャ」で使用できます。</size>"},
           Case{10, done},
           Case{12345, done},
       }) {
    SCOPED_TRACE(c.rewardType);
    ExchangeSelect::ShowExchangeCompleteMessage(c.rewardType);
    ui.Step(1);
    EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOK/text_body"), c.text);
    // Closed before the next case, whose dialog has the same path; otherwise the text could be
    // read from the old one.
    manager->CloseAll();
    ui.Step(1);
  }
}

}  // namespace
