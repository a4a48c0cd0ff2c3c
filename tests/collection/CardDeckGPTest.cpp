// The grand-prix deck panel over the player's saved decks.
#include <gtest/gtest.h>

#include <string>

#include "DeckResultFixture.h"
#include "collection/deck/CardDeckGP.h"
#include "engine/scene/Template.h"

namespace {

const std::string kPanel = "Canvas/deckGPNormal/";

// The decks and cards are written to the player's data first, then Make builds the panel on top of
// them. The grand-prix rates are in hundredths of a percent, so 1245 stands for 12.45.
class CardDeckGPTest : public DeckResultFixture {
 protected:
  static std::shared_ptr<userIdolCard> Gp(int64_t serial, int cardId, int gp) {
    auto c = Card(serial, cardId);
    c->gpSuicidePctgNum = gp;
    return c;
  }
  // Ids above 100 become decks of type 2 and the others type 1, so a test picks the kind by the id
  // alone.
  static void Deck(int id, std::vector<std::shared_ptr<userIdolCard>> slots) {
    AddDeck(id, std::move(slots)).deckType = id > 100 ? 2 : 1;
  }
  CardDeckGP& Make(int gpDeck) {
    // Set before the panel is filled, because the panel opens on the deck this id names.
    GameData::Instance()._userData->gpCardDeckId = gpDeck;
    CardDeckGP& panel = engine::Instantiate(CardDeckGPTemplate(true), *canvas);
    panel.Initialize("冬のきらめき");
    panel.SetData(true);
    ui.Step();
    return panel;
  }
};

TEST_F(CardDeckGPTest, CommentRatesSumAndPagingWithWrap) {
  Deck(1, {Gp(11, 1001, 0), Gp(12, 1002, 1245), Gp(13, 1003, 100), Gp(0, 0, 0), Gp(14, 9999, 500)});
  Deck(2, {Gp(21, 1001, 0), Gp(22, 1002, 0)});
  // A deck of the other kind: it must not count in the "2" of txtMax, nor turn up while paging.
  Deck(101, {});
  CardDeckGP& panel = Make(1);
  EXPECT_EQ(ui.TextOf(kPanel + "txtComment"), "▲▲ GP特攻カードは「冬のきらめき」▲▲");
  EXPECT_EQ(ui.TextOf(kPanel + "deckNum/txtMax"), "2");
  EXPECT_EQ(ui.TextOf(kPanel + "slots/item0/CardDeckItemUI/txtGP"), "ー");
  EXPECT_EQ(ui.TextOf(kPanel + "slots/item1/CardDeckItemUI/txtGP"), "12.5％");
  // The empty slot and the card without a master: no cell, nothing added.
  EXPECT_FALSE(ui.IsActive(kPanel + "slots/item3/CardDeckItemUI"));
  EXPECT_FALSE(ui.IsActive(kPanel + "slots/item4/CardDeckItemUI"));
  EXPECT_EQ(ui.TextOf(kPanel + "total/txtTotalGP"), "13.5");  // 1345 hundredths, half up

  // From deck 1 the first step leads to deck 2, whose rates are all 0, and the second wraps back
  // to 1.
  panel.OnChangeDeck(true);
  ui.Step();
  EXPECT_EQ(ui.TextOf(kPanel + "deckNum/txtNow"), "2");
  EXPECT_EQ(ui.TextOf(kPanel + "total/txtTotalGP"), "0.0");
  panel.OnChangeDeck(true);
  ui.Step();
  EXPECT_EQ(ui.TextOf(kPanel + "deckNum/txtNow"), "1");
  // The player's grand-prix deck stays until the popup commits.
  EXPECT_EQ(GameData::Instance()._userData->gpCardDeckId, 1);
}

// The pair holds whether the shown deck may replace the given one, and its id. Whenever the answer
// is no, the id is 0 and not the deck on show.
TEST_F(CardDeckGPTest, IsChangedOnlyForAnotherDeckWithCards) {
  Deck(1, {Gp(11, 1001, 0)});
  Deck(2, {Gp(21, 1001, 0)});
  Deck(3, {Gp(0, 0, 0)});
  CardDeckGP& panel = Make(1);
  EXPECT_EQ(panel.IsChanged(1), std::make_pair(false, 0));  // the same deck
  panel.OnChangeDeck(true);
  EXPECT_EQ(panel.IsChanged(1), std::make_pair(true, 2));  // with cards
  panel.OnChangeDeck(true);
  EXPECT_EQ(panel.IsChanged(1), std::make_pair(false, 0));  // empty
  // Written straight into the counter, since paging moves among existing decks and cannot reach a
  // missing one.
  panel.deckNum.deckId = 7;                                 // missing
  EXPECT_EQ(panel.IsChanged(1), std::make_pair(false, 0));
}

TEST_F(CardDeckGPTest, NoDeckOfTheKindLeavesTheArrowsInert) {
  Deck(1, {Gp(11, 1001, 0)});
  // The id points to a deck that does not exist, and the one saved deck is of the other kind.
  // Paging either way must keep 101 and not fall over to deck 1.
  GameData::Instance()._userData->gpCardDeckId = 101;
  CardDeckGP& panel = engine::Instantiate(CardDeckGPTemplate(false), *canvas);
  panel.Initialize("x");
  panel.SetData(false);
  panel.OnChangeDeck(true);
  panel.OnChangeDeck(false);
  ui.Step();
  EXPECT_EQ(panel.deckNum.deckId, 101);
  EXPECT_EQ(ui.TextOf("Canvas/deckGPSec/total/txtTotalGP"), "0.0");
}

}  // namespace
