// The deck cell of the editor, the preview and the grand-prix panel.
#include <gtest/gtest.h>

#include <string>

#include "DeckResultFixture.h"
#include "collection/deck/CardDeckItemUI.h"
#include "engine/scene/Template.h"

namespace {

const std::string kCell = "Canvas/CardDeckItemUI/";

// One cell is made per test and filled again for each case, so the checks also cover what an
// earlier filling leaves behind.
class CardDeckItemUITest : public DeckResultFixture {
 protected:
  CardDeckItemUI& Make() {
    CardDeckItemUI& cell = engine::Instantiate(CardDeckItemUITemplate(), *canvas);
    ui.Step();
    return cell;
  }
  // Level and both rates are set on a card with serial 11 and id 1001. The rates are in hundredths
  // of a percent, and the grand-prix rate is 0 unless given.
  static std::shared_ptr<userIdolCard> Rated(int level, int pctg, int gp = 0) {
    auto c = Card(11, 1001, level);
    c->suicidePctgNum = pctg;
    c->gpSuicidePctgNum = gp;
    return c;
  }
};

TEST_F(CardDeckItemUITest, LevelMaxAndRatesInHundredths) {
  CardDeckItemUI& cell = Make();
  struct Case {
    int level, pctg;
    bool max;
    const char* pctgText;
  };
  // The dash stands for a rate of exactly 0. A rate of 4 hundredths rounds down but still shows as
  // "0.0％", while 5 rounds up to "0.1％".
  for (const Case& c :
       {Case{50, 0, true, "ー"}, Case{49, 1250, false, "12.5％"}, Case{49, 1245, false, "12.5％"},
        Case{10, 5, false, "0.1％"}, Case{10, 4, false, "0.0％"}}) {
    SCOPED_TRACE(c.pctg);
    cell.SetCardDataUI(Master(1001), Rated(c.level, c.pctg), nullptr, nullptr);
    EXPECT_EQ(ui.IsActive(kCell + "goMax"), c.max);
    EXPECT_EQ(ui.IsActive(kCell + "levelBack/txtLevel"), !c.max);
    EXPECT_EQ(ui.TextOf(kCell + "pctgBack/txtPctg"), c.pctgText);
    EXPECT_FALSE(ui.IsActive(kCell + "txtGP"));
  }
  // An empty slot: no picture, dashes.
  cell.SetCardDataUI(nullptr, std::make_shared<userIdolCard>(), nullptr, nullptr);
  ui.Step();  // the earlier picture goes at the end of the frame
  EXPECT_FALSE(ui.IsActive(kCell + "cardNode/Common_Card"));
  EXPECT_EQ(ui.TextOf(kCell + "levelBack/txtLevel"), "-");
  EXPECT_EQ(ui.TextOf(kCell + "pctgBack/txtPctg"), "-");
}

TEST_F(CardDeckItemUITest, GrandPrixCellsShowTheirRateAndTakeNoTaps) {
  CardDeckItemUI& cell = Make();
  int taps = 0;
  // A handler is set on purpose, so a tap that got through would be counted.
  cell.onClick = [&](std::shared_ptr<userIdolCard>) { ++taps; };
  cell.SetCardDataGP(Master(1001), Rated(3, 300, 0));
  EXPECT_TRUE(ui.IsActive(kCell + "txtGP"));
  EXPECT_EQ(ui.TextOf(kCell + "txtGP"), "ー");
  cell.SetCardDataGP(Master(1001), Rated(3, 300, 1245));
  EXPECT_EQ(ui.TextOf(kCell + "txtGP"), "12.5％");
  // The result of the tap is not checked, because a cell that takes no taps may refuse it. What
  // matters is the count.
  ui.Tap(kCell + "cardNode/Common_Card");
  ui.Step();
  EXPECT_EQ(taps, 0);
}

TEST_F(CardDeckItemUITest, TapsReportOnlyWithACallbackAndOnlyTheCellsCard) {
  CardDeckItemUI& cell = Make();
  // The preview's cells: no callbacks, nothing happens.
  cell.SetCardDataUI(Master(1001), Rated(3, 300), nullptr, nullptr);
  ASSERT_TRUE(ui.Tap(kCell + "cardNode/Common_Card"));
  ui.Step();

  std::vector<int> taps, longTaps;
  cell.SetCardDataUI(
      Master(1001), Rated(3, 300),
      [&](std::shared_ptr<userIdolCard> c) { taps.push_back(c->cardId); },
      [&](std::shared_ptr<userIdolCard> c) { longTaps.push_back(c->cardId); });
  ASSERT_TRUE(ui.Tap(kCell + "cardNode/Common_Card"));
  ui.Step();
  // The press is long enough to count as a long one, and it must not report a tap as well: `taps`
  // still holds the single earlier entry.
  ASSERT_TRUE(ui.LongPress(kCell + "cardNode/Common_Card", 1.5f));
  ui.Step();
  EXPECT_EQ(taps, std::vector<int>{1001});
  EXPECT_EQ(longTaps, std::vector<int>{1001});
  // A picture of another card than the record's reports nothing.
  cell.userCard->cardId = 1002;
  ASSERT_TRUE(ui.Tap(kCell + "cardNode/Common_Card"));
  ui.Step();
  EXPECT_EQ(taps.size(), 1u);
}

}  // namespace
