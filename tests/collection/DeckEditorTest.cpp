// The deck editor over the working copy, on the fixed clock: paging, the
// favourite card and its animated total, the kinds, the lock icons.
#include <gtest/gtest.h>

#include <string>

#include "DeckResultFixture.h"
#include "collection/deck/CardDeckItemUI.h"
#include "collection/deck/CardDeckUI.h"
#include "collection/deck/DeckUI.h"
#include "data/BonusPercentage.h"
#include "data/master/MstIcon.h"
#include "data/master/MstIconRarityType.h"
#include "data/master/MstIdolIntimacyLv.h"
#include "data/master/MstIdolMember.h"
#include "engine/scene/Template.h"

namespace {

const std::string kEditor = "Canvas/CardDeckUI/";

class DeckEditorTest : public DeckResultFixture {
 protected:
  // The base comes first because the card table changed here is already there afterwards. Card
  // 1002 is given to member 2, so a deck can hold cards of two members and the favourite can pass
  // between them.
  void SetUp() override {
    DeckResultFixture::SetUp();
    auto members = std::make_shared<MstIdolMemberList>();
    for (auto [id, name] : {std::pair{1, "いち"}, std::pair{2, "に"}}) {
      auto m = std::make_shared<MstIdolMember>();
      m->memberId = id;
      m->memberName = name;
      members->push_back(m);
    }
    MasterData::Instance()->mstIdolMemberList = members;
    for (const auto& m : *MasterData::Instance()->mstIdolCardList)
      m->rarityType = 1;
    MasterData::Instance()->mstIdolCardList->FindByCardId(1002)->memberId = 2;
    GameData::Instance()._userData->iconId = 0;
    GameData::Instance().needDispAutoDeckButton = true;
  }
  // The member table and the working copy hang on singletons, so they are cleared before the base
  // takes down the rest.
  void TearDown() override {
    MasterData::Instance()->mstIdolMemberList.reset();
    GameData::Instance().changedCardDeck.reset();
    DeckResultFixture::TearDown();
  }

  // The rate is in hundredths of a percent: 1000 and 500 add up to 1500, shown as 15.0.
  static std::shared_ptr<userIdolCard> Rated(int64_t serial, int cardId, int member, int pctg) {
    auto c = Card(serial, cardId);
    c->memberId = member;
    c->suicidePctgNum = pctg;
    return c;
  }
  // A deck of the player's and its copy in the working copy.
  static void Deck(int id, std::vector<std::shared_ptr<userIdolCard>> slots, int64_t oshi = 0,
                   int member = 0) {
    // Only the stored list is filled here; the working copy is made from it in Open(), so decks
    // have to be added first. Ids above 100 become the secondary kind, type 2.
    userIdolCardDeck& d = AddDeck(id, std::move(slots), oshi);
    d.deckType = id > 100 ? 2 : 1;
    d.memberId = member;
  }
  // Each deck is copied into a new object, so what the editor changes does not reach the player's
  // own decks. The copy is put in place before Initialize, since the editor and its page callback
  // work on it.
  CardDeckUI& Open(int current) {
    auto copy = std::make_shared<GameData::LocalChangedCardDeck>();
    copy->deckId = current;
    copy->decks = std::make_shared<userIdolCardDeckList>();
    for (const auto& d : *GameData::Instance()._userInfo->userIdolCardDeckList) {
      auto c = std::make_shared<userIdolCardDeck>();
      c->Copy(*d);
      copy->decks->push_back(c);
    }
    GameData::Instance().changedCardDeck = copy;
    CardDeckUI& editor = engine::Instantiate(CardDeckUITemplate(), *canvas);
    // The first callback stands in for the owner of the editor and records the page in the working
    // copy, where the tests read it. The second turns a long tap without a card into -1.
    editor.Initialize(
        {{1, 1}}, [](int id) { GameData::Instance().changedCardDeck->deckId = id; },
        [this](std::shared_ptr<userIdolCard> c) { longTapped = c ? c->cardId : -1; });
    ui.Step();
    return editor;
  }
  static std::string Panel(bool normal) { return kEditor + (normal ? "deckNormal/" : "deckSec/"); }
  static std::string Cell(int i, bool normal = true) {
    return Panel(normal) + "slots/item" + std::to_string(i) + "/cell/CardDeckItemUI/";
  }

  // Stays 0 until a long tap is reported, which tells no report from a report without a card.
  int longTapped = 0;
};

TEST_F(DeckEditorTest, PagesWrapAtBothEndsAndASingleDeckPagesToItself) {
  Deck(1, {Card(11, 1001)}, 11);
  Deck(2, {Card(12, 1001)}, 12);
  Deck(3, {Card(13, 1001)}, 13);
  Deck(101, {}, 0);
  Deck(102, {}, 0);
  CardDeckUI& editor = Open(3);
  EXPECT_EQ(ui.TextOf(Panel(true) + "deckNum/txtNow"), "3");
  struct Case {
    const char* arrow;
    const char* page;
    int id;
  };
  // Each step starts where the last one ended: from 3 forward to 1, back over the edge to 3, then
  // back to 2.
  for (const Case& c :
       {Case{"btnNext", "1", 1}, Case{"btnPrev", "3", 3}, Case{"btnPrev", "2", 2}}) {
    ASSERT_TRUE(ui.Tap(Panel(true) + "deckNum/" + c.arrow));
    ui.Step();
    EXPECT_EQ(ui.TextOf(Panel(true) + "deckNum/txtNow"), c.page) << c.arrow;
    EXPECT_EQ(GameData::Instance().changedCardDeck->deckId, c.id);
  }
  // Secondary ids stay above 100: page 2 is deck 102.
  editor.OnChangeDeckType(false);
  ui.Step();
  // Changing the kind starts at its first deck. The same holds on the way back below, which gives
  // deck 1 again.
  EXPECT_EQ(GameData::Instance().changedCardDeck->deckId, 101);
  ASSERT_TRUE(ui.Tap(Panel(false) + "deckNum/btnNext"));
  ui.Step();
  EXPECT_EQ(ui.TextOf(Panel(false) + "deckNum/txtNow"), "2");
  EXPECT_EQ(GameData::Instance().changedCardDeck->deckId, 102);
  editor.OnChangeDeckType(true);
  EXPECT_EQ(GameData::Instance().changedCardDeck->deckId, 1);

  // One deck of its kind: both arrows stay on it and rebuild it.
  GameData::Instance()._userInfo->userIdolCardDeckList->clear();
  Deck(1, {Card(11, 1001)}, 11);
  // The old editor has the same path as the next one, so it is destroyed and a frame stepped
  // before another is opened.
  editor.node().Destroy();
  ui.Step();
  Open(1);
  for (const char* arrow : {"btnNext", "btnPrev"}) {
    ASSERT_TRUE(ui.Tap(Panel(true) + "deckNum/" + arrow));
    ui.Step();
    EXPECT_EQ(ui.TextOf(Panel(true) + "deckNum/txtNow"), "1");
    // The page number cannot show whether the arrow did anything, so the card is checked too: it
    // must still be there after the page was built again.
    EXPECT_TRUE(ui.IsActive(Cell(0) + "cardNode/Common_Card"));
  }
}

// Only the cards of the favourite's member count towards the total. For member 1 that is 1000 and
// 500, so 15.0; for member 2 it is 2345 alone, which is 23.45 and prints as 23.5.
TEST_F(DeckEditorTest, AnotherMembersCardMovesThePlateAndRunsTheTotalForAThirdOfASecond) {
  Deck(1, {Rated(11, 1001, 1, 1000), Rated(12, 1002, 2, 2345), Rated(13, 1003, 1, 500)}, 11, 1);
  Open(1);
  EXPECT_EQ(ui.TextOf(Panel(true) + "total/txt"), "15.0");
  EXPECT_EQ(ui.TextOf(Panel(true) + "oshiPlate/txtOshiMemberName"), "いち");
  EXPECT_TRUE(ui.IsActive(Cell(0) + "goOshiFrame"));

  // The current favourite: nothing changes.
  ASSERT_TRUE(ui.Tap(Cell(0) + "cardNode/Common_Card"));
  ui.Step();
  EXPECT_EQ(ui.TextOf(Panel(true) + "total/txt"), "15.0");
  EXPECT_EQ(GameData::Instance().changedCardDeck->decks->FindById(1)->oshiCardSerialNo, 11);

  ASSERT_TRUE(ui.Tap(Cell(1) + "cardNode/Common_Card"));
  // The plate and the frame are read without stepping: they change with the tap itself, and only
  // the total takes time to follow.
  EXPECT_EQ(ui.TextOf(Panel(true) + "oshiPlate/txtOshiMemberName"), "に");
  EXPECT_TRUE(ui.IsActive(Cell(1) + "goOshiFrame"));
  EXPECT_FALSE(ui.IsActive(Cell(0) + "goOshiFrame"));
  auto deck = GameData::Instance().changedCardDeck->decks->FindById(1);
  EXPECT_EQ(deck->oshiCardSerialNo, 12);
  EXPECT_EQ(deck->memberId, 2);
  ui.Step(9);  // 0.15 s: on its way
  const std::string midway = ui.TextOf(Panel(true) + "total/txt");
  EXPECT_NE(midway, "15.0");
  // Neither the old nor the new value may show halfway, so the total has to be running and not
  // jump at the start or the end.
  EXPECT_NE(midway, "23.5");
  ui.Step(10);  // past 0.3 s: landed, printed from the integer
  EXPECT_EQ(ui.TextOf(Panel(true) + "total/txt"), "23.5");
}

TEST_F(DeckEditorTest, SecondaryDecksWithoutAnyShowAnEmptyDeck101) {
  Deck(1, {Rated(11, 1001, 1, 1000)}, 11, 1);
  CardDeckUI& editor = Open(1);
  editor.OnChangeDeckType(false);
  ui.Step();
  // The editor takes the id 101 although no such deck is stored. The page count of 0 tells this
  // empty deck from a real one without cards, and paging must leave the id alone.
  EXPECT_EQ(GameData::Instance().changedCardDeck->deckId, 101);
  EXPECT_FALSE(ui.IsActive(Panel(true)));
  EXPECT_EQ(ui.TextOf(Panel(false) + "deckNum/txtMax"), "0");
  EXPECT_EQ(ui.TextOf(Panel(false) + "total/txt"), "0.0");
  EXPECT_EQ(ui.TextOf(Cell(0, false) + "levelBack/txtLevel"), "-");
  EXPECT_EQ(ui.TextOf(Panel(false) + "oshiPlate/txtOshiMemberName"), "");
  // No deck to page to: the arrows do nothing.
  ASSERT_TRUE(ui.Tap(Panel(false) + "deckNum/btnNext"));
  ui.Step();
  EXPECT_EQ(GameData::Instance().changedCardDeck->deckId, 101);
}

// The flag is cleared after SetUp has set it and before the editor is opened, so it is in place
// when the panel is built.
TEST_F(DeckEditorTest, TheAutoButtonFollowsTheFlag) {
  Deck(1, {Card(11, 1001)}, 11);
  GameData::Instance().needDispAutoDeckButton = false;
  Open(1);
  EXPECT_FALSE(ui.IsActive(Panel(true) + "btnAutoDeck"));
}

TEST_F(DeckEditorTest, TheLockFollowsTheHomeCardWithinAFrameAndLongTapsReportTheCard) {
  Deck(1, {Card(11, 1001), Card(12, 1002)}, 11);
  GameData::Instance()._userData->oshiIdolCardHome = Card(11, 1001);
  Open(1);
  EXPECT_TRUE(ui.IsActive(Cell(0) + "goLock"));
  EXPECT_FALSE(ui.IsActive(Cell(1) + "goLock"));
  // Nobody tells the editor about the new home card. One frame has to be enough for both icons to
  // change over, so the lock cannot be settled just once at opening.
  GameData::Instance()._userData->oshiIdolCardHome = Card(12, 1002);
  ui.Step();
  EXPECT_FALSE(ui.IsActive(Cell(0) + "goLock"));
  EXPECT_TRUE(ui.IsActive(Cell(1) + "goLock"));

  ASSERT_TRUE(ui.LongPress(Cell(1) + "cardNode/Common_Card", 1.5f));
  ui.Step();
  EXPECT_EQ(longTapped, 1002);
}

// The same total is worked out in two places, by the editor for display and by BonusPercentage for
// the value stored in GameData. The test holds both to one formula, so a change to either alone
// shows up here.
TEST_F(DeckEditorTest, TheItemSelectionSendsTheTotalTheEditorShows) {
  Deck(1, {Rated(11, 1001, 1, 1234), Rated(12, 1002, 2, 999), Rated(13, 1003, 1, 4321)}, 11, 1);
  auto icons = std::make_shared<MstIconList>();
  auto icon = std::make_shared<MstIcon>();
  icon->iconId = 50;
  icon->rarityType = 2;
  icons->push_back(icon);
  auto rarities = std::make_shared<MstIconRarityTypeList>();
  auto rarity = std::make_shared<MstIconRarityType>();
  rarity->rarityType = 2;
  // Read against 10000, so 10500 raises the total by a twentieth; the 11000 of the level below
  // raises it by a tenth.
  rarity->upSuicidePctgNum = 10500;
  rarities->push_back(rarity);
  auto levels = std::make_shared<MstIdolIntimacyLvList>();
  auto level = std::make_shared<MstIdolIntimacyLv>();
  level->level = 1;
  level->upSuicidePctgNum = 11000;
  levels->push_back(level);
  MasterData& master = *MasterData::Instance();
  master.mstIconList = icons;
  master.mstIconRarityTypeList = rarities;
  master.mstIdolIntimacyLvList = levels;
  userData& user = *GameData::Instance()._userData;
  user.iconId = 50;
  // Makes deck 1 the player's deck in use as well, matching the one the editor is opened on.
  user.cardDeckId = 1;
  Open(1);
  // Cards 1001 and 1003 belong to the favourite's member: 1234 + 4321 = 5555. The order of the
  // steps matters, as the division cuts 5832.75 to 5832 before the level factor gives 64152000.
  // Dividing only at the end would keep the fraction.
  const int64_t shown = 5555 * 10500 / 10000 * 11000;
  EXPECT_EQ(ui.TextOf(Panel(true) + "total/txt"),
            DeckTotalPctg::Text(GameData::TotalSuicidePctgRound(shown)));
  BonusPercentage::CalculationTotalPctg();
  EXPECT_EQ(GameData::Instance().totalPctg, GameData::TotalSuicidePctgRound(shown));
  // These three tables are set by this test alone and TearDown does not clear them; left behind,
  // they would raise the totals of other tests.
  master.mstIconList.reset();
  master.mstIconRarityTypeList.reset();
  master.mstIdolIntimacyLvList.reset();
}

}  // namespace
