// The deck block of the match result: which deck and cards get cells, the
// favourite frame and home lock, the one report after every gauge, and the
// redraw of an evolved card.

#include "collection/deck/CardDeckResult.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "collection/DeckResultFixture.h"
#include "engine/scene/Node.h"
#include "ui/card/Common_Card.h"

namespace {

const std::string kPanel = "Canvas/CardDeckResult/";

std::string CellPath(int slot, const std::string& part = "") {
  return kPanel + "item" + std::to_string(slot) + "/CardDeckItemResult" +
         (part.empty() ? "" : "/" + part);
}

class CardDeckResultTest : public DeckResultFixture {
 protected:
  CardDeckResult& Make(std::shared_ptr<cardLevelUpInfoList> records) {
    CardDeckResult& panel = engine::Instantiate(CardDeckResultTemplate(), canvas);
    panel.SetData(std::move(records));
    frames.Step();
    return panel;
  }
  // The card id each slot's cell shows (0 for a slot without a cell).
  std::vector<int> Shown() {
    std::vector<int> ids;
    for (int i = 0; i < 5; ++i) {
      engine::Node* n = ui.Find(CellPath(i));
      auto* cell = n ? n->GetComponent<CardDeckItemResult>() : nullptr;
      ids.push_back(cell && cell->mstCard ? cell->mstCard->cardId : 0);
    }
    return ids;
  }
  std::shared_ptr<cardLevelUpInfoList> AllRecords() {
    return Records({Record(1001, {{5, 10, 100}, {5, 40, 100}}), Record(1002, {{7, 0, 100}}),
                    Record(1003, {{9, 0, 100}}), Record(1004, {{3, 0, 100}, {3, 20, 100}})});
  }
};

// The deck played is the one whose id is the player's deck id, wherever it
// stands in the list; a secondary deck (101 and up) shows its cells too.
TEST_F(CardDeckResultTest, TheDeckIsFoundByItsIdNotByItsPlace) {
  AddDeck(2, {Card(31, 1003)});
  AddDeck(1, {Card(11, 1001), Card(0, 0), Card(12, 1002)});
  AddDeck(101, {Card(41, 1004)});
  struct Case {
    int deckId;
    std::vector<int> shown;
  } cases[] = {{1, {1001, 0, 1002, 0, 0}},
               {2, {1003, 0, 0, 0, 0}},
               {101, {1004, 0, 0, 0, 0}},
               {3, {0, 0, 0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deckId);
    PlayedDeck(c.deckId);
    CardDeckResult& panel = Make(AllRecords());
    EXPECT_EQ(Shown(), c.shown);
    int reports = 0;
    panel.ExpUp([&] { ++reports; });
    // A deck with cells reports after its gauges, one without at once.
    const bool cells = c.shown[0] != 0;
    EXPECT_EQ(reports, cells ? 0 : 1);
    ASSERT_TRUE(ui.StepUntil([&] { return reports > 0; }));
    panel.node().DestroyImmediate();
  }
}

TEST_F(CardDeckResultTest, FavouriteFrameAndHomeLockMarkTheirCards) {
  AddDeck(1, {Card(11, 1001), Card(12, 1002), Card(13, 1003)}, /*oshiSerial=*/12);
  PlayedDeck(1);
  GameData::Instance()._userData->oshiIdolCardHome = Card(99, 1003);
  Make(AllRecords());
  EXPECT_FALSE(ui.IsActive(CellPath(0, "goOshiFrame")));
  EXPECT_TRUE(ui.IsActive(CellPath(1, "goOshiFrame")));
  EXPECT_FALSE(ui.IsActive(CellPath(2, "goOshiFrame")));
  EXPECT_FALSE(ui.IsActive(CellPath(0, "goLock")));
  EXPECT_FALSE(ui.IsActive(CellPath(1, "goLock")));
  EXPECT_TRUE(ui.IsActive(CellPath(2, "goLock")));
  // Every cell shows its gauge (the cards have serial numbers).
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(ui.IsActive(CellPath(i, "goGage"))) << i;
}

TEST_F(CardDeckResultTest, CardsWithoutMasterOrRecordGetNoCell) {
  AddDeck(1, {Card(11, 9999), Card(12, 1002), Card(13, 1003)});
  PlayedDeck(1);
  Make(Records({Record(1002, {{7, 0, 100}})}));
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1002, 0, 0, 0}));
}

// All cells' gauges run; the report comes once, after the slowest.
TEST_F(CardDeckResultTest, ExpUpReportsOnceAfterTheLastCell) {
  AddDeck(1, {Card(11, 1001), Card(12, 1002), Card(13, 1003)});
  PlayedDeck(1);
  CardDeckResult& panel =
      Make(Records({Record(1001, {{5, 10, 100}, {5, 40, 100}}), Record(1002, {{7, 0, 100}}),
                    Record(1003, {{5, 80, 100}, {5, 100, 100}, {6, 30, 120}})}));
  int reports = 0;
  panel.ExpUp([&] { ++reports; });
  int frame = 0;
  bool shot = false;
  for (; frame < 600 && reports == 0; ++frame) {
    frames.Step();
    if (!shot && ui.IsActive(CellPath(2, "goLevelUp"))) {
      // A picture of the block mid-run, for a look by eye.
      const std::filesystem::path dir =
          std::filesystem::path(DAIFUGO_BINARY_DIR) / "test-artifacts" / "collection";
      std::filesystem::create_directories(dir);
      shot = ui.Screenshot((dir / "card_deck_result.png").string());
    }
  }
  EXPECT_TRUE(shot);
  EXPECT_EQ(reports, 1);
  // The three-step cell: 8 frames, 0.3 s, 8 frames, 0.2 s.
  EXPECT_GE(frame, 8 + 18 + 8 + 12);
  EXPECT_EQ(ui.TextOf(CellPath(2, "levelBack/txtLevel")), "6");
  frames.Step(120);
  EXPECT_EQ(reports, 1);
}

TEST_F(CardDeckResultTest, NoRecordsNoCellsAndExpUpReportsAtOnce) {
  AddDeck(1, {Card(11, 1001)});
  PlayedDeck(1);
  for (auto records : {std::shared_ptr<cardLevelUpInfoList>(), Records({})}) {
    CardDeckResult& panel = Make(records);
    EXPECT_TRUE(panel.deckCards.empty());
    EXPECT_EQ(ui.Find(CellPath(0)), nullptr);
    int reports = 0;
    panel.ExpUp([&] { ++reports; });
    EXPECT_EQ(reports, 1);
    frames.Step(30);
    EXPECT_EQ(reports, 1);
    panel.node().DestroyImmediate();
  }
  // Never filled at all.
  CardDeckResult& bare = engine::Instantiate(CardDeckResultTemplate(), canvas);
  int reports = 0;
  bare.ExpUp([&] { ++reports; });
  EXPECT_EQ(reports, 1);
}

// The deck already holds the evolved card 2001; the report is that of 1001.
TEST_F(CardDeckResultTest, AnEvolvedCardStoredInTheDeckIsShownBeforeThenAfter) {
  AddDeck(1, {Card(11, 1002), Card(21, 2001, 1)});
  PlayedDeck(1);
  auto evolved = Record(1001, {{49, 900, 1000, 400}, {49, 1000, 1000, 400}, {50, 0, 0, 450}},
                        Step{1, 10, 50, 500}, 2001);
  CardDeckResult& panel = Make(Records({Record(1002, {{7, 0, 100}}), evolved}));
  EXPECT_EQ(Shown(), (std::vector<int>{1002, 1001, 0, 0, 0}));
  EXPECT_EQ(ui.TextOf(CellPath(1, "levelBack/txtLevel")), "49");

  int reports = 0;
  panel.ExpUp([&] { ++reports; });
  ASSERT_TRUE(ui.StepUntil([&] { return reports > 0; }));
  EXPECT_TRUE(ui.IsActive(CellPath(1, "goMax")));

  panel.Evolution(*evolved);
  frames.Step();
  EXPECT_EQ(Shown(), (std::vector<int>{1002, 2001, 0, 0, 0}));
  auto* cell = ui.Find(CellPath(1))->GetComponent<CardDeckItemResult>();
  ASSERT_NE(cell->common_card.get(), nullptr);
  EXPECT_EQ(cell->common_card->mst->cardId, 2001);
  EXPECT_EQ(ui.TextOf(CellPath(1, "levelBack/txtLevel")), "1");
  EXPECT_FALSE(ui.IsActive(CellPath(1, "goMax")));
  EXPECT_EQ(ui.TextOf(CellPath(1, "txtPctg")), "5.0％");
  EXPECT_FLOAT_EQ(ui.Fill(CellPath(1, "goGage/imgExp")), 0.2f);
  EXPECT_FALSE(ui.IsActive(CellPath(1, "goLevelUp")));
  // The other cell is left as it was.
  EXPECT_EQ(ui.TextOf(CellPath(0, "levelBack/txtLevel")), "7");

  // A record that has no cell changes nothing.
  panel.Evolution(*Record(1003, {{1, 0, 1}}, Step{2, 0, 1}, 1004));
  EXPECT_EQ(Shown(), (std::vector<int>{1002, 2001, 0, 0, 0}));
}

}  // namespace
