// The exchange tab against the reference server: its event rows, the event
// it opens by itself when asked for a type, and its failures.
#include <gtest/gtest.h>

#include <string>

#include "data/master/MstExchange.h"
#include "engine/scene/Template.h"
#include "shop/exchange/Exchange.h"
#include "shop/exchange/ExchangeFixture.h"
#include "shop/exchange/ExchangeItem.h"
#include "ui/Rect.h"

namespace {

class ExchangeTabTest : public ExchangeFixture {
 protected:
  void SetUp() override {
    ExchangeFixture::SetUp();
    tab = &engine::Instantiate(ExchangeTemplate(), canvas);
    ui::Fill().ApplyTo(tab->node().rect());
    // The popup layer was built first, by the base SetUp. Moving the tab to index 0 puts it below
    // that layer, so popups cover it and receive their taps.
    tab->node().SetSiblingIndex(0);
    // The tab starts hidden so that the Show call in Visit is what loads it, after the counts
    // there have been taken.
    tab->node().SetActive(false);
  }

  // Shows the tab and waits until it has taken the events' reply (each reply
  // is a list of its own) or shown the error dialog.
  void Visit(int exchangeType) {
    // Both starting values are taken before Show. The request count rises when the call is made,
    // but the list changes only once the reply is taken, so two waits are needed. A failed call
    // never changes the list, and the second wait then ends on the dialog.
    const int before = api.Count("getExchangeInfo");
    const auto list = tab->mstExchangeList;
    tab->Show(true, exchangeType);
    ASSERT_TRUE(ui.StepUntil([&] { return api.Count("getExchangeInfo") == before + 1; }));
    ASSERT_TRUE(ui.StepUntil([&] {
      return tab->mstExchangeList != list || ui.IsActive("Canvas/MenuPopup/DialogNetError");
    }));
    ui.Step(5);
  }
  // The stack holds popups of several types, so the cast picks out the goods list. Null means that
  // none is open, which is what several tests expect.
  ExchangeSelect* Goods() const {
    for (const auto& p : manager->goStack)
      if (auto* s = dynamic_cast<ExchangeSelect*>(p.get())) return s;
    return nullptr;
  }

  Exchange* tab = nullptr;
};

TEST_F(ExchangeTabTest, RowsFollowTheRepliesOrderAndOpenTheirEvent) {
  Visit(0);
  ASSERT_EQ(tab->exchangeItems.size(), 4u);
  // The ids skip 4, so a row's index is not its event id: item2, tapped below, has to open event
  // 3.
  const int ids[] = {1, 2, 3, 5};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(tab->exchangeItems[i]->data.eventId, ids[i]);
  EXPECT_FALSE(ui.IsActive("Canvas/Exchange/goNoItem"));
  EXPECT_EQ(Goods(), nullptr);
  ASSERT_TRUE(ui.Tap("Canvas/Exchange/scroll/goParent/item2/btnChange"));
  ui.Step(2);
  ASSERT_NE(Goods(), nullptr);
  EXPECT_EQ(Goods()->mst->eventId, 3);
}

TEST_F(ExchangeTabTest, AnAskedTypeOpensItsFirstEventOnceAndASecondVisitOpensNothing) {
  struct Case {
    int type;
    int eventId;
  };
  for (const Case& c : {Case{3, 3}, Case{2, 2}}) {
    SCOPED_TRACE(c.type);
    Visit(c.type);
    ASSERT_NE(Goods(), nullptr);
    EXPECT_EQ(Goods()->mst->eventId, c.eventId);
    // The asked type is cleared once it has been used. That is why the later Visit(0) opens
    // nothing, even though the same events arrive again.
    EXPECT_EQ(tab->exchangeType, 0);
    manager->CloseAll();
    tab->Show(false, 0);
    Visit(0);
    EXPECT_EQ(Goods(), nullptr);
    tab->Show(false, 0);
  }
}

TEST_F(ExchangeTabTest, ATypeWithoutAnEventOrWithEventIdZeroOpensNothing) {
  // Both events have type 3 and the first one has id 0. The search stops at that first match and
  // opens nothing instead of going on to event 7, yet both events still get rows.
  api.Reply(
      "getExchangeInfo",
      R"({"masterDataInfo":{"mstExchangeList":[{"eventId":0,"exchangeType":3,"goodsList":[]},)"
      R"({"eventId":7,"exchangeType":3,"goodsList":[]}]}})");
  Visit(3);
  EXPECT_EQ(tab->exchangeItems.size(), 2u);
  EXPECT_EQ(Goods(), nullptr);
  EXPECT_EQ(tab->exchangeType, 0);
  tab->Show(false, 0);
  Visit(4);
  EXPECT_EQ(Goods(), nullptr);
}

TEST_F(ExchangeTabTest, NoEventsShowTheNoItemText) {
  api.Reply("getExchangeInfo", R"({"masterDataInfo":{"mstExchangeList":[]}})");
  Visit(0);
  EXPECT_TRUE(tab->exchangeItems.empty());
  EXPECT_TRUE(ui.IsActive("Canvas/Exchange/goNoItem"));
  EXPECT_EQ(ui.TextOf("Canvas/Exchange/goNoItem/txtNoItem"), "現在開催中の交換はありません。");
}

TEST_F(ExchangeTabTest, AFailedLoadShowsTheErrorDialogAndNoRows) {
  // Type 3 would open an event by itself after a good reply, so asking for it also shows that a
  // failed load opens nothing.
  api.Fault("getExchangeInfo", "http500");
  Visit(3);
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogNetError"); }));
  EXPECT_TRUE(tab->exchangeItems.empty());
  EXPECT_EQ(tab->node().Find("scroll/goParent")->childCount(), 0u);
  // The no-events text stays hidden, so a failure is not presented as an empty list.
  EXPECT_FALSE(ui.IsActive("Canvas/Exchange/goNoItem"));
  EXPECT_EQ(Goods(), nullptr);
}

}  // namespace
