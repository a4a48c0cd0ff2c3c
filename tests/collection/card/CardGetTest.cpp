// The card-get popup on the fixed clock: each cell's bar through its
// reported levels, skip, the evolutions one after the other, close, and the
// read-only detail of a tapped card.

#include "collection/card/CardGet.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "collection/card/CardEvolution.h"
#include "collection/card/CardFixture.h"
#include "engine/canvas/Selectable.h"
#include "ui/MenuPopup.h"

namespace {

const std::string kGet = "Canvas/MenuPopup/CardGet/";

// Feeds hand-written reports to the popup and reads the cells back by node path while the frames
// advance.
class CardGetTest : public CardFixture {
 protected:
  // One reported entry: the level, the experience out of maxExp, and the percentage in hundredths.
  struct Step {
    int level;
    int exp;
    int maxExp;
    int pctg = 0;
  };

  void SetUp() override {
    CardFixture::SetUp();
    if (IsSkipped()) return;
    // CardGet opens evolutions through the popup layer, so the evolution popup needs its template
    // and opener registered here.
    manager->templates.Register<popup::CardEvolution>(
        CardEvolutionTemplate(),
        [](CardEvolution& p, int b, int a, PopupDoneDelegate f) { p.Show(b, a, std::move(f)); });
    for (int id : {10111, 10211, 10311})
      AddMaster({.cardId = id});
    // The two evolved cards point back to 10111 and 10211; 10311 has no evolution.
    AddMaster({.cardId = 10112, .rarityType = 2, .beforeEvolveCardId = 10111});
    AddMaster({.cardId = 10212, .rarityType = 2, .beforeEvolveCardId = 10211});
  }

  // Any evolvedId from 0 up attaches an evolution, so 0 is a real case and -1 stands for none.
  static std::shared_ptr<cardLevelUpInfo> Report(int cardId, std::vector<Step> steps,
                                                 int evolvedId = -1, bool isNew = false) {
    auto r = std::make_shared<cardLevelUpInfo>();
    r->cardId = cardId;
    r->isNew = isNew;
    r->cardLevelUpList =
        std::make_shared<std::vector<std::shared_ptr<cardLevelUpInfo::CardLevelUp>>>();
    for (const Step& s : steps) {
      auto l = std::make_shared<cardLevelUpInfo::CardLevelUp>();
      l->level = s.level;
      l->exp = s.exp;
      l->maxExp = s.maxExp;
      l->suicidePctgNum = s.pctg;
      r->cardLevelUpList->push_back(l);
    }
    if (evolvedId >= 0) {
      auto e = std::make_shared<cardLevelUpInfo::EvolveCardInfo>();
      e->cardId = evolvedId;
      // The same evolved state for every report: level 1 with an empty bar and 2000 hundredths,
      // which the cell shows as 20％ once the evolution has been confirmed.
      e->level = 1;
      e->exp = 0;
      e->maxExp = 100;
      e->suicidePctgNum = 2000;
      e->isNew = true;
      r->evolveCardInfo = e;
    }
    return r;
  }

  CardGet& Open(std::vector<std::shared_ptr<cardLevelUpInfo>> reports) {
    auto list = std::make_shared<cardLevelUpInfoList>();
    for (auto& r : reports)
      list->push_back(r);
    CardGet* popup = manager->AddChild(nullptr, CardGetTemplate());
    EXPECT_NE(popup, nullptr);
    // finishes counts the calls of the popup's end callback, so a double report would show as 2.
    popup->Show(list, [this] { ++finishes; });
    return *popup;
  }
  // Cells are numbered from 0 in the order of the reports passed to Open.
  std::string Cell(int i) { return kGet + "goParent/item" + std::to_string(i) + "/"; }
  float Fill(int i) { return ui.Fill(Cell(i) + "gage/imgExp"); }
  bool Badge(int i) { return ui.IsActive(Cell(i) + "goLevelUp"); }
  // Looks for the node and not its active content, so it is already true before the evolution is
  // revealed.
  bool Evolving() { return ui.Find("Canvas/MenuPopup/CardEvolution") != nullptr; }
  bool CloseShown() { return ui.IsActive(kGet + "btn_close"); }

  int finishes = 0;
};

// With a single entry there is nothing to animate, yet the cell still sits out its opening wait
// before it turns idle.
TEST_F(CardGetTest, OneEntryStandsStillAndIsIdleAfterAboutOneSecond) {
  CardGet& get = Open({Report(10111, {{5, 30, 100, 1250}})});
  ui.Step();
  // 30 of 100.
  EXPECT_FLOAT_EQ(Fill(0), 0.3f);
  EXPECT_EQ(ui.TextOf(Cell(0) + "lv_num"), "5 / 99");
  // 1250 hundredths; the number drops trailing zeros, so 1100 reads 11％ in the next test.
  EXPECT_EQ(ui.TextOf(Cell(0) + "sp_num"), "12.5％");
  // 61 frames in all, just over a second, and the cell is still busy; it has 20 more to finish.
  ui.Step(60);
  EXPECT_TRUE(get.IsCardBusy());
  ASSERT_TRUE(ui.StepUntil([&] { return !get.IsCardBusy(); }, 20));
  EXPECT_FLOAT_EQ(Fill(0), 0.3f);
  EXPECT_FALSE(audio->IsPlayingSE(CardGetItem::kLevelUpSE));
  ASSERT_TRUE(ui.StepUntil([&] { return CloseShown(); }, 30));
  // The input mask is gone by the time the close button shows.
  EXPECT_FALSE(ui.IsActive(kGet + "masking"));
}

// The bar goes from 20/100 to 100/100 at level 5, then restarts for level 6 and stops at 50/200 =
// 0.25.
TEST_F(CardGetTest, ThreeEntriesFillLevelUpAndFillAgain) {
  CardGet& get = Open({Report(10111, {{5, 20, 100, 1000}, {5, 100, 100}, {6, 50, 200, 1100}})});
  // Gets past the opening wait of about a second, so the bar is about to fill or filling.
  ui.Step(62);
  // The first bar fills to entry 1 in at most 8 frames.
  ASSERT_TRUE(ui.StepUntil([&] { return Badge(0); }, 10));
  EXPECT_EQ(ui.TextOf(Cell(0) + "lv_num"), "6 / 99");
  EXPECT_EQ(ui.TextOf(Cell(0) + "sp_num"), "11％");
  EXPECT_FLOAT_EQ(Fill(0), 1.0f);  // the old bar at its target with the new level
  EXPECT_TRUE(audio->IsPlayingSE(CardGetItem::kLevelUpSE));
  // 17 frames are 0.28 s, so the pause is not over and the bar must still be full.
  ui.Step(17);  // the 0.3 s pause
  EXPECT_FLOAT_EQ(Fill(0), 1.0f);
  ASSERT_TRUE(ui.StepUntil([&] { return !get.IsCardBusy(); }, 20));
  EXPECT_FLOAT_EQ(Fill(0), 0.25f);
  EXPECT_FALSE(Badge(0));
}

// Four cells side by side: one level below the cap, at the cap, without entries, and with a card
// id the table lacks.
TEST_F(CardGetTest, LevelCapBadgeFullBarEmptyListAndMissingCard) {
  Open({Report(10111, {{98, 0, 100}}), Report(10211, {{99, 50, 0}}), Report(10311, {}),
        Report(4242, {{3, 10, 100}})});
  ui.Step();
  EXPECT_TRUE(ui.IsActive(Cell(0) + "lv_num"));
  // The cap shown is 99 although the master's maxLevel is 50, and the cell whose card is not in
  // the table shows 99 as well.
  EXPECT_EQ(ui.TextOf(Cell(0) + "lv_num"), "98 / 99");
  EXPECT_FALSE(ui.IsActive(Cell(0) + "lv_max"));
  EXPECT_FALSE(ui.IsActive(Cell(1) + "lv_num"));
  EXPECT_FALSE(ui.IsActive(Cell(1) + "lv_txt"));
  EXPECT_TRUE(ui.IsActive(Cell(1) + "lv_max"));
  // A maxExp of 0 gives no ratio to compute; the bar is shown full whatever exp says, here 50.
  EXPECT_FLOAT_EQ(Fill(1), 1.0f);  // maxExp 0
  // An empty level list: level 0, no fill, and the popup goes on.
  EXPECT_EQ(ui.TextOf(Cell(2) + "lv_num"), "0 / 99");
  EXPECT_FLOAT_EQ(Fill(2), 0.0f);
  // Not in the table: texts and bar, no picture.
  EXPECT_EQ(ui.Find(Cell(3) + "cardNode")->childCount(), 0u);
  EXPECT_EQ(ui.TextOf(Cell(3) + "lv_num"), "3 / 99");
  ASSERT_TRUE(ui.StepUntil([&] { return CloseShown(); }, 3 * 60));
  // Showing the close button does not end the popup; the callback waits for the press.
  EXPECT_EQ(finishes, 0);
  EXPECT_FLOAT_EQ(Fill(2), 0.0f);
}

// Played in full, these entries pass three level-ups, to 2, 3 and 4. After the skip just the last
// one may show its badge.
TEST_F(CardGetTest, SkipInTheFirstSecondGoesStraightToTheLastLevelUp) {
  CardGet& get = Open(
      {Report(10111, {{1, 0, 100}, {1, 100, 100}, {2, 200, 200}, {3, 300, 300}, {4, 40, 400}})});
  ui.Step(10);
  ASSERT_TRUE(ui.Tap(kGet + "btnSkip"));
  int badges = 0;
  bool was = false;
  std::vector<std::string> levels;
  // The condition doubles as a probe: it notes the level whenever the badge goes from off to on,
  // so a badge that stays up for several frames counts once.
  ASSERT_TRUE(ui.StepUntil(
      [&] {
        if (Badge(0) && !was) {
          ++badges;
          levels.push_back(ui.TextOf(Cell(0) + "lv_num"));
        }
        was = Badge(0);
        return !get.IsCardBusy();
      },
      3 * 60));
  EXPECT_EQ(levels, std::vector<std::string>{"4 / 99"});
  // 40 of 400, the last entry.
  EXPECT_FLOAT_EQ(Fill(0), 0.1f);
}

// The evolutions queue up: the second opens after the first is confirmed, and the close button
// stays hidden until both are done.
TEST_F(CardGetTest, TwoEvolutionsInTurnThenClose) {
  Open({Report(10111, {{10, 0, 100}}, 10112), Report(10211, {{10, 0, 100}}, 10212)});
  ASSERT_TRUE(ui.StepUntil([&] { return Evolving(); }, 4 * 60));
  EXPECT_FALSE(CloseShown());
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/CardEvolution/content"); }));
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/CardEvolution/btnOK"));
  ui.Step();
  // Confirming changes the first cell to its evolved values, while the second still shows the 0
  // from its own report.
  EXPECT_EQ(ui.TextOf(Cell(0) + "sp_num"), "20％");
  EXPECT_TRUE(ui.IsActive(Cell(0) + "goNew"));
  EXPECT_EQ(ui.TextOf(Cell(1) + "sp_num"), "0％");
  EXPECT_FALSE(CloseShown());
  ASSERT_TRUE(ui.StepUntil([&] { return Evolving(); }, 60));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/CardEvolution/content"); }));
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/CardEvolution/btnOK"));
  ASSERT_TRUE(ui.StepUntil([&] { return CloseShown(); }, 60));
  EXPECT_FALSE(Evolving());
  EXPECT_EQ(ui.TextOf(Cell(1) + "sp_num"), "20％");
  ASSERT_TRUE(ui.Tap(kGet + "btn_close"));
  // A second press straight on the button, after the tap has closed the popup, must not call the
  // callback again.
  ui.Find(kGet + "btn_close")->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(finishes, 1);
}

// The report does carry an evolution, but its card id 0 means there is nothing to show.
TEST_F(CardGetTest, EvolutionToCardZeroOpensNothing) {
  Open({Report(10111, {{10, 0, 100}}, 0)});
  bool evolved = false;
  ASSERT_TRUE(ui.StepUntil(
      [&] {
        // Latched, so an evolution popup that appeared briefly and closed again would still be
        // caught.
        evolved = evolved || Evolving();
        return CloseShown();
      },
      3 * 60));
  EXPECT_FALSE(evolved);
}

// The detail takes its level from the report, and the controls that act on an owned card stay
// hidden.
TEST_F(CardGetTest, TappedCardOpensTheDetailReadOnly) {
  Open({Report(10111, {{7, 10, 100, 500}, {7, 20, 100}})});
  // The tap comes after the animation, when the mask no longer covers the cells.
  ASSERT_TRUE(ui.StepUntil([&] { return CloseShown(); }, 3 * 60));
  ASSERT_TRUE(ui.Tap(Cell(0) + "cardNode"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/CardInformation"); }));
  const std::string info = "Canvas/MenuPopup/CardInformation/";
  EXPECT_EQ(ui.TextOf(info + "txtLevel"), "7");
  EXPECT_FALSE(ui.IsActive(info + "nodeButton"));
  EXPECT_FALSE(ui.IsActive(info + "btnHomeLock"));
  EXPECT_FALSE(ui.IsActive(info + "btnHomeUnLock"));
  EXPECT_FALSE(ui.IsActive(info + "btnMovie"));
}

}  // namespace
