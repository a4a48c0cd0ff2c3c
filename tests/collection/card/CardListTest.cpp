// A member's card list and its cells, and the archive: filter, sort, the
// deck changes from the detail popup, the marks, and the new-mark reset at
// close, against the server.

#include "collection/card/CardList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/card/CardFixture.h"
#include "collection/card/CardItem.h"
#include "collection/card/CardListArchive.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "ui/MenuPopup.h"

namespace {

// Opens a member's card list, or the archive, with cards built in memory and reads the cells that
// result. Cards pass through the owned filter and the sort before they become cells, so an index
// in a path is a display position and not a place in the given list. Taps on a cell lead to the
// detail popup, whose answer changes the deck being edited and the cell's mark. Closing the list
// sends a request when new cards were in it, then tells the opener.
const std::string kList = "Canvas/MenuPopup/CardList/";
const std::string kGrid = kList + "scroll/Content/";

// The four master rows have distinct rarities and seasons, so the default season order is fixed
// without ties: 10107, 10109, 10110, 10101.
class CardListTest : public CardFixture {
 protected:
  void SetUp() override {
    CardFixture::SetUp();
    // A skip in the base SetUp does not end this override, so it has to leave by itself.
    if (IsSkipped()) return;
    AddMaster({.cardId = 10101, .rarityType = 1, .seasonId = 1, .maxLevel = 20});
    AddMaster({.cardId = 10107, .rarityType = 7, .seasonId = 6});
    AddMaster({.cardId = 10110, .rarityType = 10, .seasonId = 2});
    AddMaster({.cardId = 10109, .rarityType = 9, .seasonId = 3});
  }

  static std::shared_ptr<MstIdolMember> Member(int id) {
    return MasterData::Instance()->mstIdolMemberList->FindById(id);
  }

  // Every finished close raises finishes, which keeps counting across several popups in one test.
  CardList& Open(std::shared_ptr<userIdolCardList> list, int memberId = 1) {
    CardList* popup = manager->AddChild(nullptr, CardListTemplate());
    EXPECT_NE(popup, nullptr);
    popup->Show(Member(memberId), 2, 4, std::move(list), nullptr, [this] { ++finishes; });
    ui.Step(2);
    return *popup;
  }
  static std::shared_ptr<userIdolCardList> List(std::vector<std::shared_ptr<userIdolCard>> cards) {
    auto list = std::make_shared<userIdolCardList>();
    for (auto& c : cards)
      list->push_back(c);
    return list;
  }
  // Counts from 0 in display order, after filter and sort. The path ends in a slash, ready for a
  // child's name.
  std::string Cell(int i) { return kGrid + "item" + std::to_string(i) + "/"; }
  // A tap on a cell's card, as the card widget raises it (its picture comes
  // from a package, which these tests do not serve).
  void TapCard(const std::string& cell) {
    engine::Node* widget = ui.Find(cell + "node/Common_Card");
    // This ends only the helper: a missing widget fails the test, but the caller carries on.
    ASSERT_NE(widget, nullptr);
    widget->GetComponent<Common_Card>()->OnCardTap();
    ui.Step();
  }
  // Counts the cards chosen for display and not the nodes in the scroll view.
  int Cells(CardList& list) { return static_cast<int>(list.selecIdolCards.size()); }

  int finishes = 0;
};

TEST_F(CardListTest, FilterWithNoneOwnedAndTheSeasonLook) {
  // Serial 0 marks a card as not owned, so the filter, on at opening, removes all three.
  CardList& list = Open(List({Card(0, 10101), Card(0, 10107), Card(0, 10110)}));
  EXPECT_EQ(Cells(list), 0);
  EXPECT_TRUE(ui.IsActive(kList + "scroll/nothing"));
  ASSERT_TRUE(ui.Tap(kList + "tglFilter"));
  ui.Step(2);
  EXPECT_EQ(Cells(list), 3);
  EXPECT_TRUE(ui.IsActive(kList + "scroll/nothing"));  // keeps its state
  // Season order: 6, 2, 1. Season 6 shows the back of season 2 and its own number.
  EXPECT_EQ(ui.TextOf(Cell(0) + "txtSeason"), "Season 6");
  EXPECT_EQ(ui.SpriteName(Cell(0) + "imgBack"), "cardList/season2");
  EXPECT_EQ(ui.TextOf(Cell(2) + "txtSeason"), "Season 1");
  // A card that is not owned still gets a cell, with its season but without the node that holds
  // picture, level and marks.
  EXPECT_FALSE(ui.IsActive(Cell(0) + "node"));
  ASSERT_TRUE(ui.Tap(kList + "tglFilter"));
  ui.Step(2);
  EXPECT_EQ(Cells(list), 0);
  EXPECT_TRUE(ui.IsActive(kList + "scroll/nothing"));
}

TEST_F(CardListTest, OwnedCellsShowLevelOrMaxAndTheMarks) {
  auto home = Card(3, 10110, 5, 1000);
  GameData::Instance()._userData->oshiIdolCardHome = home;
  // Serial 2 sits in a deck other than the edited one.
  EditDeck(1, 1, {nullptr, nullptr, nullptr, nullptr, nullptr});
  // Deck 2 goes into the same working copy beside the edited deck 1. The set mark has to search
  // all decks there, and it matches by serial, since the card in the deck and the card in the list
  // are built separately.
  auto other = std::make_shared<userIdolCardDeck>();
  other->cardDeckId = 2;
  other->deckType = 1;
  other->userIdolCardList = std::make_shared<userIdolCardList>();
  other->userIdolCardList->push_back(Card(2, 10107));
  GameData::Instance().changedCardDeck->decks->push_back(other);
  // Serial 1 is at level 20, the maxLevel of 10101, so its cell shows MAX in yellow in place of
  // the number. Serial 2 at level 3 is below its maximum and shows the number.
  Open(List({Card(1, 10101, 20, 1250), Card(2, 10107, 3), home, Card(4, 55555, 70)}));
  // Season order: 10107 (6), 10110 (2), 10101 (1), then 55555 (no master, key 0).
  EXPECT_EQ(ui.TextOf(Cell(2) + "node/nodeText/txt"),
            "<color=#FFF000FF>MAX</color>\n<color=#FFFFFFFF>12.5％</color>");
  EXPECT_EQ(ui.TextOf(Cell(0) + "node/nodeText/txt"),
            "<color=#FFFFFFFF>3</color>\n<color=#FFFFFFFF>ー</color>");
  // Cell 0 is serial 2, found in deck 2; cell 2 is serial 1, which is in no deck.
  EXPECT_TRUE(ui.IsActive(Cell(0) + "node/imgSet"));
  EXPECT_FALSE(ui.IsActive(Cell(2) + "node/imgSet"));
  // The lock follows the player's home card, serial 3, and does not depend on any deck.
  EXPECT_TRUE(ui.IsActive(Cell(1) + "node/imgLock"));
  EXPECT_FALSE(ui.IsActive(Cell(0) + "node/imgLock"));
  // A card outside the member's cards: placeholder picture, level, no MAX.
  EXPECT_EQ(ui.TextOf(Cell(3) + "node/nodeText/txt"),
            "<color=#FFFFFFFF>70</color>\n<color=#FFFFFFFF>ー</color>");
}

TEST_F(CardListTest, SetDeckSlotsFavouriteAndRefusals) {
  auto a = Card(11, 10107);
  auto fav = Card(5, 10107);
  // In a deck of type 1 the rarity picks the slot: rarity 7 belongs at index 3, which is taken by
  // the favourite. The new card replaces it, and the favourite passes from serial 5 to 11 so that
  // it still names a card in the deck.
  userIdolCardDeck& normal = EditDeck(1, 1, {nullptr, nullptr, nullptr, fav, nullptr}, 5);
  ASSERT_TRUE(CardList::SetDeck(a, normal));
  EXPECT_EQ((*normal.userIdolCardList)[3]->cardSerialNo, 11);
  EXPECT_EQ(normal.oshiCardSerialNo, 11);
  EXPECT_EQ(normal.memberId, 1);

  // A deck of type 2 ignores that mapping and fills the first empty slot, here index 1.
  userIdolCardDeck& secondary =
      EditDeck(101, 2, {Card(1, 10110), nullptr, Card(3, 10109), nullptr, nullptr}, 1);
  ASSERT_TRUE(CardList::SetDeck(Card(12, 10110), secondary));
  EXPECT_EQ((*secondary.userIdolCardList)[1]->cardSerialNo, 12);
  // Serials 13 and 14 take the remaining slots 3 and 4. For 15 the deck is full, so it replaces
  // slot 0, and as the favourite was there the favourite becomes 15.
  for (int s : {13, 14, 15})
    ASSERT_TRUE(CardList::SetDeck(Card(s, 10109), secondary));
  EXPECT_EQ((*secondary.userIdolCardList)[0]->cardSerialNo, 15);  // full: slot 0
  EXPECT_EQ(secondary.oshiCardSerialNo, 15);

  AddMaster({.cardId = 10111, .rarityType = 11});
  // With only two entries the deck has no place for this card, and the call reports false.
  userIdolCardDeck& shortDeck = EditDeck(2, 1, {nullptr, nullptr});
  EXPECT_FALSE(CardList::SetDeck(Card(16, 10101), shortDeck));
  userIdolCardDeck& deck = EditDeck(3, 1, {nullptr, nullptr, nullptr, nullptr, nullptr});
  // Rarity 11 has no slot in a deck of type 1, and 4242 has no master row to take a rarity from.
  // Both are refused.
  EXPECT_FALSE(CardList::SetDeck(Card(17, 10111), deck));
  EXPECT_FALSE(CardList::SetDeck(Card(18, 4242), deck));
  // A refused card must leave the deck as it was. Empty slots are entries with serial 0 and not
  // null pointers, so they can be read without a check.
  for (const auto& c : *deck.userIdolCardList)
    EXPECT_EQ(c->cardSerialNo, 0);
}

TEST_F(CardListTest, SetFromTheDetailPopupMarksTheCellAtOnce) {
  EditDeck(1, 1, {nullptr, nullptr, nullptr, nullptr, nullptr});
  Open(List({Card(21, 10107, 3)}));
  TapCard(Cell(0));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/CardInformation"); }));
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/CardInformation/nodeButton/btnSet"));
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogOK/btnOK"));
  // The list's close button is active again once the detail popup above it has gone. Only then are
  // the marks read.
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(kList + "btnClose"); }));
  // The mark is there without reopening the list, so the cells are refreshed when the detail popup
  // answers.
  EXPECT_TRUE(ui.IsActive(Cell(0) + "node/imgSet"));
  auto deck = GameData::Instance().changedCardDeck->decks->FindById(1);
  // Rarity 7 goes to index 3 here as well, so the popup's answer takes the same slot as a direct
  // call of SetDeck.
  EXPECT_EQ((*deck->userIdolCardList)[3]->cardSerialNo, 21);
  // And removed again.
  TapCard(Cell(0));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/CardInformation"); }));
  // Serial 21 is now the deck's only card, so the remove button cannot be pressed.
  EXPECT_FALSE(ui.IsInteractable("Canvas/MenuPopup/CardInformation/nodeButton/btnRemove"));
}

TEST_F(CardListTest, SortKeepsTheFilterAndGoesBackToTheTop) {
  auto cards = List({Card(1, 10101, 9), Card(0, 10107), Card(2, 10110, 3)});
  // Thirty cards at level 1 make the list long enough to scroll. Their season 3 puts them ahead of
  // serials 1 and 2 at first, so the order checked below can only come from the new key.
  for (int i = 0; i < 30; ++i)
    cards->push_back(Card(100 + i, 10109, 1));
  CardList& list = Open(cards);
  // Moves to the bottom, 0 being the bottom and 1 the top, so the final check is not met by the
  // starting position.
  list.scroll->SetNormalizedPosition({0, 0});
  EXPECT_EQ(ui.TextOf(kList + "btnSort/Text"), "Season");
  ASSERT_TRUE(ui.Tap(kList + "btnSort"));
  ui.Step();
  EXPECT_TRUE(ui.IsActive(kList + "dark"));
  ASSERT_TRUE(ui.Tap(kList + "CardListSort/goParent/item3/imgBg"));
  ui.Step(2);
  EXPECT_FALSE(ui.IsActive(kList + "dark"));
  EXPECT_EQ(ui.TextOf(kList + "btnSort/Text"), "Lv");
  EXPECT_TRUE(list.tglFilter->isOn());
  // Of 33 cards one is not owned. Counting 32 shows that the filter was applied again to the
  // sorted list.
  ASSERT_EQ(Cells(list), 32);
  EXPECT_EQ(list.selecIdolCards[0]->cardSerialNo, 1);
  EXPECT_EQ(list.selecIdolCards[1]->cardSerialNo, 2);
  EXPECT_FLOAT_EQ(list.scroll->verticalNormalizedPosition(), 1.0f);
}

TEST_F(CardListTest, CloseSendsTheResetOnlyWithNewCardsOnceAndClosesOnFailure) {
  Open(List({Card(1, 10101)}));
  ASSERT_TRUE(ui.Tap(kList + "btnClose"));
  ui.Step(2);
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/CardList"), nullptr);
  EXPECT_EQ(finishes, 1);
  // Without a new card the list closes and calls onFinish with no request at all.
  EXPECT_EQ(api.Count("resetNewFlg"), 0);

  auto fresh = Card(2, 10107);
  fresh->isNew = true;
  Open(List({fresh}));
  ASSERT_TRUE(ui.Tap(kList + "btnClose"));
  // A second click while the request is under way. It must neither send again nor finish twice.
  ui.Find(kList + "btnClose")->GetComponent<engine::Button>()->onClick.Invoke();
  ASSERT_TRUE(ui.StepUntil([&] { return ui.Find("Canvas/MenuPopup/CardList") == nullptr; }));
  EXPECT_EQ(finishes, 2);
  EXPECT_EQ(api.Count("resetNewFlg"), 1);
  EXPECT_EQ(api.Keys("resetNewFlg"), R"("targetType":1,"targetId":1)");

  api.Fault("resetNewFlg", "http500");
  Open(List({fresh}));
  ASSERT_TRUE(ui.Tap(kList + "btnClose"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.Find("Canvas/MenuPopup/CardList") == nullptr; }));
  // The card still counts as new here: had no request been made, the close would have called
  // onFinish and the count would be 3.
  EXPECT_EQ(finishes, 2);  // no onFinish after a failure
}

TEST_F(CardListTest, ArchiveShowsOwnedCardsAndTheCountTwice) {
  // count is given apart from the cards, and both numbers on screen come from it. In the second
  // case it is 3 while two cells appear, since one of the three cards is not owned.
  struct Case {
    int count;
    std::vector<std::shared_ptr<userIdolCard>> cards;
    int cells;
    bool nothing;
  };
  std::vector<Case> cases;
  cases.push_back({0, {}, 0, true});
  cases.push_back({3, {Card(1, 10101), Card(0, 10107), Card(2, 10110)}, 2, false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    CardListArchive* archive = manager->AddChild(nullptr, CardListArchiveTemplate());
    ASSERT_NE(archive, nullptr);
    archive->Show(c.count, List(c.cards));
    ui.Step(2);
    const std::string at = "Canvas/MenuPopup/CardListArchive/";
    EXPECT_EQ(ui.TextOf(at + "have"), std::to_string(c.count));
    EXPECT_EQ(ui.TextOf(at + "total"), std::to_string(c.count));
    EXPECT_EQ(ui.IsActive(at + "scroll/nothing"), c.nothing);
    EXPECT_EQ(static_cast<int>(archive->userIdolCards.size()), c.cells);
    if (c.cells > 0) {
      // The archive has no deck marks, and the detail popup opened from it offers neither deck nor
      // home-lock buttons.
      EXPECT_FALSE(ui.IsActive(at + "scroll/Content/item0/node/imgSet"));
      TapCard(at + "scroll/Content/item1/");
      ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/CardInformation"); }));
      EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/CardInformation/nodeButton"));
      EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/CardInformation/btnHomeLock"));
    }
    manager->CloseAll();
    ui.Step();
  }
}

}  // namespace
