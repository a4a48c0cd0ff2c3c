// The result cell: its texts in each show type, and the experience gauge
// run through the reported steps on the fixed clock.

#include "collection/deck/CardDeckItemResult.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/DeckResultFixture.h"
#include "engine/scene/Node.h"
#include "ui/card/Common_Card.h"

namespace {

const std::string kCell = "Canvas/CardDeckItemResult/";

// A test fills a cell with a record of steps, starts its gauge and follows it frame by frame. A
// step holds the level, the experience reached, the experience the level needs and the percentage
// in hundredths, so {5, 10, 100, 150} is level 5 with the gauge at 0.10 and "1.5％".
class CardDeckItemResultTest : public DeckResultFixture {
 protected:
  CardDeckItemResult& Make() { return engine::Instantiate(CardDeckItemResultTemplate(), canvas); }
  // The cell gets the master, the player's card with serial 11 and the record, but no callback.
  // The step afterwards lets the drawn state settle before it is read.
  CardDeckItemResult& Filled(std::shared_ptr<cardLevelUpInfo> record, int cardId = 1001) {
    CardDeckItemResult& cell = Make();
    cell.SetCardData(Master(cardId), Card(11, cardId), std::move(record), nullptr);
    frames.Step();
    return cell;
  }
  float Fill() { return ui.Fill(kCell + "goGage/imgExp"); }
  bool Mark() { return ui.IsActive(kCell + "goLevelUp"); }

  // Starts the gauge and steps until the cell reports (at most 10 s),
  // noting the fill and the level-up mark of every frame.
  struct Run {
    std::vector<float> fill;
    std::vector<bool> mark;
    // Frames count from 1 here, while `fill` and `mark` count from 0: fill[7] is the state after
    // frame 8. It stays -1 if the cell does not report in time.
    int finishFrame = -1;
    int finishes = 0;
  };
  Run RunGauge(CardDeckItemResult& cell) {
    Run run;
    cell.ChangePhaseExpUp([&run] { ++run.finishes; });
    // 600 frames are the 10 s at 60 a second. The limit ends the loop when no report comes, and
    // the checks on `finishes` then fail instead of the test hanging.
    for (int f = 1; f <= 600 && run.finishes == 0; ++f) {
      frames.Step();
      run.fill.push_back(Fill());
      run.mark.push_back(Mark());
      if (run.finishes) run.finishFrame = f;
    }
    frames.Step(60);  // reports only once
    return run;
  }
};

TEST_F(CardDeckItemResultTest, LevelOrMaxBadgeAndThePercentage) {
  struct Case {
    int level;
    int pctg;  // hundredths
    bool max;
    const char* levelText;
    // 50 and 60 both show the badge, so a level above the maximum counts as the maximum too. A
    // rate of 0 or below becomes a dash, while 5 hundredths, 0.05, rounds up to 0.1.
    const char* pctgText;
  } cases[] = {
      {50, 0, true, "", "ー"},           {49, 1250, false, "49", "12.5％"},
      {48, 1245, false, "48", "12.5％"},  // half up in integers, not a float's 12.4
      {47, 1244, false, "47", "12.4％"}, {1, 300, false, "1", "3.0％"},
      {60, 5, true, "", "0.1％"},        {2, -40, false, "2", "ー"},
  };
  // The record is there just to fill the cell. The loop writes level and percentage directly,
  // without running the gauge.
  CardDeckItemResult& cell = Filled(Record(1001, {{1, 0, 100}}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    cell.ChangeLevelUpText(c.level, c.pctg);
    EXPECT_EQ(ui.IsActive(kCell + "goMax"), c.max);
    EXPECT_EQ(ui.IsActive(kCell + "levelBack/txtLevel"), !c.max);
    if (!c.max) {
      EXPECT_EQ(ui.TextOf(kCell + "levelBack/txtLevel"), c.levelText);
    }
    EXPECT_EQ(ui.TextOf(kCell + "txtPctg"), c.pctgText);
  }
}

TEST_F(CardDeckItemResultTest, ShowTypesDecideGaugeAndGrandPrixText) {
  CardDeckItemResult& cell = Filled(Record(1001, {{10, 0, 100, 200}}));
  EXPECT_TRUE(ui.IsActive(kCell + "goGage"));
  EXPECT_FALSE(ui.IsActive(kCell + "txtGP"));
  EXPECT_FALSE(ui.IsActive(kCell + "goLock"));
  EXPECT_EQ(ui.TextOf(kCell + "levelBack/txtLevel"), "10");
  EXPECT_EQ(ui.TextOf(kCell + "txtPctg"), "2.0％");

  cell.SetCardImg(CardDeckItemBase::Type_GP);
  EXPECT_FALSE(ui.IsActive(kCell + "goGage"));
  EXPECT_TRUE(ui.IsActive(kCell + "txtGP"));
  EXPECT_EQ(ui.TextOf(kCell + "txtGP"), "ー");
  // The text is made when SetCardImg runs, so a changed rate shows up only after the second call.
  cell.userCard->gpSuicidePctgNum = 750;
  cell.SetCardImg(CardDeckItemBase::Type_GP);
  EXPECT_EQ(ui.TextOf(kCell + "txtGP"), "7.5％");

  cell.SetCardImg(CardDeckItemBase::Type_UI);
  EXPECT_FALSE(ui.IsActive(kCell + "goGage"));
  EXPECT_FALSE(ui.IsActive(kCell + "txtGP"));

  // An empty slot: no picture, dashes, and no gauge in the result.
  cell.mstCard = nullptr;
  // Serial 0 together with a null master makes the empty slot. The result type is asked for again
  // to show that it hides the gauge when there is no card.
  cell.userCard = Card(0, 0);
  cell.SetCardImg(CardDeckItemBase::Type_Result);
  frames.Step();
  EXPECT_EQ(ui.Find(kCell + "cardNode/Common_Card"), nullptr);
  EXPECT_EQ(ui.TextOf(kCell + "levelBack/txtLevel"), "-");
  EXPECT_EQ(ui.TextOf(kCell + "txtPctg"), "-");
  EXPECT_FALSE(ui.IsActive(kCell + "goMax"));
  EXPECT_FALSE(ui.IsActive(kCell + "goGage"));
}

// Both steps are level 5, so the gauge moves from 10 to 40 within the level, with no mark and no
// new level text.
TEST_F(CardDeckItemResultTest, OneLevelRunsToTheSecondExpWithoutAMark) {
  CardDeckItemResult& cell = Filled(Record(1001, {{5, 10, 100, 150}, {5, 40, 100, 150}}));
  EXPECT_FLOAT_EQ(Fill(), 0.10f);
  EXPECT_EQ(cell.phase, CardDeckItemResult::HALT);

  Run run = RunGauge(cell);
  // 2 x 30 / 15 = 4 a frame: 14, 18, ... 38, then held at 40.
  ASSERT_GE(run.fill.size(), 8u);
  // The seventh value is 38. Another 4 would give 42, past the goal, so the eighth is held at
  // exactly 40.
  for (int f = 0; f < 7; ++f)
    EXPECT_FLOAT_EQ(run.fill[f], (14 + 4 * f) / 100.0f) << f;
  EXPECT_FLOAT_EQ(run.fill[7], 0.40f);
  EXPECT_FLOAT_EQ(run.fill.back(), 0.40f);
  for (bool m : run.mark)
    EXPECT_FALSE(m);
  // 0.2 s (12 frames) after the gauge stops.
  EXPECT_GE(run.finishFrame, 8 + 12);
  EXPECT_LE(run.finishFrame, 8 + 13);
  EXPECT_EQ(run.finishes, 1);
  EXPECT_EQ(ui.TextOf(kCell + "levelBack/txtLevel"), "5");
}

// The first two steps fill level 5 from 80 to 100, and the third is where level 6 ends, 30 of 120.
// The mark and the new texts belong to the moment between the two runs.
TEST_F(CardDeckItemResultTest, ThreeStepsMarkTheNewLevelAndRestartTheGauge) {
  CardDeckItemResult& cell =
      Filled(Record(1001, {{5, 80, 100, 100}, {5, 100, 100, 100}, {6, 30, 120, 250}}));
  EXPECT_EQ(ui.TextOf(kCell + "levelBack/txtLevel"), "5");
  EXPECT_EQ(ui.TextOf(kCell + "txtPctg"), "1.0％");

  bool sawSound = false;
  int markFrame = -1;
  int finishes = 0;
  std::vector<float> fill;
  cell.ChangePhaseExpUp([&] { ++finishes; });
  for (int f = 0; f < 600 && !finishes; ++f) {
    frames.Step();
    fill.push_back(Fill());
    if (markFrame < 0 && Mark()) {
      markFrame = f;
      // The new level's texts, the gauge full for the level just completed.
      EXPECT_EQ(ui.TextOf(kCell + "levelBack/txtLevel"), "6");
      EXPECT_EQ(ui.TextOf(kCell + "txtPctg"), "2.5％");
      EXPECT_FLOAT_EQ(Fill(), 1.0f);
      // Asked in the very frame the mark appears, since the sound may be over by the time the
      // gauge has finished.
      sawSound = audio->IsPlayingSE(CardDeckItemResult::kLevelUpSE);
    }
  }
  // 2 x 20 / 15 is about 2.67 a frame. Seven frames add 18.7 and the eighth reaches the goal,
  // which is index 7.
  ASSERT_EQ(markFrame, 7);  // 80 -> 100 by 2 x 20 / 15 a frame
  EXPECT_TRUE(sawSound);
  for (int f = 1; f <= markFrame; ++f)
    EXPECT_GT(fill[f], fill[f - 1]);
  // The 0.3 s pause keeps the full gauge, then it restarts from 0 towards
  // 30 of 120 at 4 a frame.
  const int restart = markFrame + 1 + 18;
  ASSERT_GT(fill.size(), static_cast<std::size_t>(restart + 8));
  for (int f = markFrame; f < restart - 1; ++f)
    EXPECT_FLOAT_EQ(fill[f], 1.0f) << f;
  // The pause may end one frame sooner or later. If index 25 is still full, the restart is at 26,
  // otherwise it is at 25 already.
  const int first = restart - 1 + (fill[restart - 1] == 1.0f ? 1 : 0);
  EXPECT_FLOAT_EQ(fill[first], 4 / 120.0f);
  EXPECT_FLOAT_EQ(fill.back(), 0.25f);
  EXPECT_FALSE(Mark());
  EXPECT_EQ(finishes, 1);
}

// With one step there is nothing to run towards: the gauge holds its value, and the report comes
// after the same 0.2 s wait. At the maximum level, 0 of 0 counts as a full gauge and not as an
// empty one.
TEST_F(CardDeckItemResultTest, ASingleStepHoldsItsValueAndFinishes) {
  struct Case {
    Step step;
    float fill;
    bool max;
  } cases[] = {{{5, 40, 100}, 0.40f, false}, {{50, 0, 0}, 1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step.level);
    CardDeckItemResult& cell = Filled(Record(1001, {c.step}));
    EXPECT_FLOAT_EQ(Fill(), c.fill);
    EXPECT_EQ(ui.IsActive(kCell + "goMax"), c.max);
    Run run = RunGauge(cell);
    EXPECT_EQ(run.finishes, 1);
    EXPECT_GE(run.finishFrame, 1 + 12);
    EXPECT_LE(run.finishFrame, 1 + 13);
    for (float v : run.fill)
      EXPECT_FLOAT_EQ(v, c.fill);
    for (bool m : run.mark)
      EXPECT_FALSE(m);
    // Both cells would have the same path. Removing the first at once makes sure the lookups of
    // the next round find the new one.
    cell.node().DestroyImmediate();
  }
}

TEST_F(CardDeckItemResultTest, ACellWithoutRecordOrMasterReportsAtOnceWithoutGauge) {
  int finishes = 0;
  CardDeckItemResult& cell = Make();
  cell.SetCardData(Master(1001), Card(11, 1001), nullptr, [&] { ++finishes; });
  // Checked before any frame is stepped: the callback runs inside SetCardData. A caller waiting
  // for all its cells is thus not held up by one without a gauge.
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(cell.info, nullptr);
  frames.Step();
  EXPECT_FALSE(ui.IsActive(kCell + "goGage"));
  // Here the record exists but the master does not. It is not kept either, and `info` stays null.
  cell.SetCardData(nullptr, Card(11, 1001), Record(1001, {{1, 0, 10}}), [&] { ++finishes; });
  EXPECT_EQ(finishes, 2);
  EXPECT_EQ(cell.info, nullptr);
}

TEST_F(CardDeckItemResultTest, EvolutionRedrawsTheCellAsTheEvolvedCard) {
  CardDeckItemResult& cell =
      Filled(Record(1001, {{49, 500, 1000, 400}}, Step{1, 10, 50, 500}, 2001));
  ASSERT_NE(cell.common_card.get(), nullptr);
  EXPECT_EQ(cell.common_card->mst->cardId, 1001);
  cell.Evolution();
  frames.Step();
  ASSERT_NE(cell.common_card.get(), nullptr);
  EXPECT_EQ(cell.common_card->mst->cardId, 2001);
  EXPECT_EQ(cell.cardNode->childCount(), 1u) << "the picture is replaced, not stacked";
  EXPECT_EQ(ui.TextOf(kCell + "levelBack/txtLevel"), "1");
  EXPECT_EQ(ui.TextOf(kCell + "txtPctg"), "5.0％");
  EXPECT_FLOAT_EQ(Fill(), 0.2f);
  EXPECT_EQ(cell.userCard->cardId, 2001);
  // The evolved card is still the same card of the player: the card id changes and the serial
  // number stays.
  EXPECT_EQ(cell.userCard->cardSerialNo, 11);

  // A record without an evolution leaves the cell as it is.
  CardDeckItemResult& plain = Filled(Record(1002, {{3, 1, 10}}), 1002);
  plain.Evolution();
  EXPECT_EQ(plain.userCard->cardId, 1002);
}

}  // namespace
