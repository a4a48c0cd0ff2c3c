/*
 * Plays deals, a rejoin and trades on a complete table and checks that the views follow the
 * players' decks. A test first fills the decks in the shared Game, then StartDealCard brings those
 * hands into the views, either over many frames or at once. Later calls name seats, while the
 * checks read views, which are numbered from the local player. isBusy on the deck view is the
 * signal the tests wait on before they look at a finished animation.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/card3d/CardCollider.h"
#include "engine/card3d/CardRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "ingame/Trump/TrumpCard.h"
#include "ingame/views/DeckLayout.h"
#include "ingame/views/DeckView.h"
#include "ingame/views/FieldDeck.h"
#include "ingame/views/PlayerDeckView.h"
#include "match/Game.h"
#include "match/Player.h"
#include "support/HeadlessApp.h"

namespace {

using engine::Node;
using mallowfen::daifugo::DeckLayout;
using mallowfen::daifugo::DeckView;
using mallowfen::daifugo::FieldDeck;
using mallowfen::daifugo::Game;
using mallowfen::daifugo::OtherDeckView;
using mallowfen::daifugo::Player;
using mallowfen::daifugo::PlayerDeckView;
using mallowfen::daifugo::TrumpCard;

// The whole table without the scene: 54 cards, four hands, the field.
class DealTest : public support::HeadlessApp {
 protected:
  // The factory, the four hands and the field are in place before Init, which builds the 54 cards
  // through prefabTrumpCard.
  void SetUp() override {
    Game& g = Game::Instance();
    for (int s = 0; s < 4; ++s)
      g.players[s] = std::make_unique<Player>(s);
    // With the local player at seat 1, a seat's view is (seat + 3) % 4: seat 1 is view 0, seat 2
    // view 1, seat 3 view 2 and seat 0 view 3.
    g.myPlayerIndex = 1;
    view.prefabTrumpCard = [](Node& parent) {
      Node& n = parent.AddChild("card");
      n.AddComponent<engine::CardRenderer>();
      n.AddComponent<engine::CardCollider>();
      return &n.AddComponent<TrumpCard>();
    };
    view.views[0] = &root.AddChild("p0").AddComponent<PlayerDeckView>();
    for (int v = 1; v < 4; ++v) {
      auto& o = root.AddChild("p" + std::to_string(v)).AddComponent<OtherDeckView>();
      o.ura = true;
      view.views[static_cast<std::size_t>(v)] = &o;
    }
    view.field = &root.AddChild("field").AddComponent<FieldDeck>();
    view.Init(nullptr);
  }
  // The Game instance outlives the fixture, so its match is ended here to keep the players out of
  // the next test.
  void TearDown() override { Game::Instance().EndGame(); }

  // Hands dealt one card a seat in turn from seat 0.
  void DealInTurn(int total) {
    // Only the players' decks are filled; the views stay empty until StartDealCard. Card k goes to
    // seat k % 4, so 20 cards make four hands of 5. total must not exceed the 54 ids, as the index
    // is not checked.
    std::vector<int> ids;
    for (int suit = 1; suit <= 4; ++suit)
      for (int n = 1; n <= 13; ++n)
        ids.push_back(suit * 100 + n);
    ids.push_back(1001);
    ids.push_back(1002);
    for (int k = 0; k < total; ++k)
      Game::Instance().players[k % 4]->deck.push_back(ids[k]);
  }

  // Declared before view because view's initialiser uses it.
  Node& root = engine::SceneManager::CreateRoot("table");
  DeckView& view = root.AddChild("DeckView").AddComponent<DeckView>();
};

TEST_F(DealTest, TheFullDealReachesTheTableOneCardAFrame) {
  ASSERT_EQ(view.cards.size(), 54u);
  EXPECT_EQ(view.GetCard(1002)->node().name(), "card_1002");
  DealInTurn(54);
  view.StartDealCard(false);
  EXPECT_TRUE(view.isBusy());
  auto count = [&] {
    int n = 0;
    for (DeckLayout* v : view.views)
      n += static_cast<int>(v->deck.size());
    return n;
  };
  frames.Step(25);  // the pile waits half a second
  EXPECT_EQ(count(), 0);
  ASSERT_TRUE(frames.StepUntil([&] { return count() > 0; }, 20));
  // The frame that brought the first card counts as frame 1, so 54 cards at one a frame end on
  // frame 54.
  int dealt = count();
  int frame = 1;
  while (count() < 54 && frame < 100) {
    frames.Step();
    ++frame;
    EXPECT_EQ(count() - dealt, 1);
    dealt = count();
  }
  EXPECT_EQ(frame, 54);
  // Seat 1 is the local player (view 0); seats 0 and 1 hold 14.
  EXPECT_EQ(view.views[0]->deck.size(), 14u);
  EXPECT_EQ(view.views[3]->deck.size(), 14u);
  EXPECT_EQ(view.views[1]->deck.size(), 13u);
  EXPECT_EQ(view.views[2]->deck.size(), 13u);
  EXPECT_TRUE(frames.StepUntil([&] { return !view.isBusy(); }, 120));
  // The player's hand ends sorted.
  const auto& hand = view.views[0]->deck;
  // Asking that no card belongs before its left neighbour also accepts neighbours that rank equal.
  for (std::size_t i = 1; i < hand.size(); ++i)
    EXPECT_FALSE(DeckLayout::CardBefore(hand[i], hand[i - 1]));
}

TEST_F(DealTest, ShortHandsStillEndTheDeal) {
  DealInTurn(20);
  view.StartDealCard(false);
  // The deal must end by the cards in the hands, since 34 of the 54 are never dealt here.
  EXPECT_TRUE(frames.StepUntil([&] { return !view.isBusy(); }, 200));
  EXPECT_EQ(view.views[0]->deck.size(), 5u);
}

TEST_F(DealTest, ARejoinShowsTheHandsAtOnceAndPlaysBuildThePile) {
  DealInTurn(54);
  view.StartDealCard(true);
  EXPECT_FALSE(view.isBusy());
  EXPECT_EQ(view.views[1]->deck.size(), 13u);
  for (TrumpCard* c : view.views[1]->deck)
    EXPECT_FALSE(c->isBusy());

  // An opponent's play flies to the field (an unknown id is skipped); the
  // table is free again once the field has the cards.
  int card = Game::Instance().players[2]->deck[0];
  // Seat 2 is view 1. Its hand falls from 13 to 12 because 9999 matches no card.
  view.DropCard(2, {card, 9999});
  EXPECT_FALSE(view.isBusy());
  EXPECT_EQ(view.views[1]->deck.size(), 12u);
  ASSERT_EQ(view.field->fieldGroup.size(), 1u);
  // The card is still flying although the view reports itself free, so a flight to the field does
  // not hold up the table.
  EXPECT_TRUE(view.GetCard(card)->isBusy());
  frames.Step(30);
  view.ClearField();
  EXPECT_TRUE(view.isBusy());
  EXPECT_TRUE(frames.StepUntil([&] { return !view.isBusy(); }, 300));
  EXPECT_FALSE(view.GetCard(card)->node().activeSelf());
}

TEST_F(DealTest, TradesBetweenOpponentsAreInstantAndTheLocalOnesAnimated) {
  DealInTurn(54);
  view.StartDealCard(true);
  int a = Game::Instance().players[2]->deck[0];
  int b = Game::Instance().players[3]->deck[0];
  // Both seats set their cards aside before DoTradeCard swaps them.
  view.ReadyTradeCard(2, {a}, false);
  view.ReadyTradeCard(3, {b}, false);
  view.DoTradeCard(2, 3);
  EXPECT_FALSE(view.isBusy());
  auto holds = [&](int viewIndex, int id) {
    // Holes left by a trade are null, so they are skipped before the id is read.
    for (TrumpCard* c : view.views[static_cast<std::size_t>(viewIndex)]->deck)
      if (c && c->cardId == id) return true;
    return false;
  };
  EXPECT_TRUE(holds(1, b));
  EXPECT_TRUE(holds(2, a));

  int mine = Game::Instance().players[1]->deck[0];
  int theirs = Game::Instance().players[0]->deck[0];
  view.ReadyTradeCard(1, {mine}, true);
  view.ReadyTradeCard(0, {theirs}, true);
  view.DoTradeCard(1, 0);
  EXPECT_TRUE(view.isBusy());
  frames.Step(60);
  EXPECT_TRUE(view.isBusy());
  EXPECT_TRUE(frames.StepUntil([&] { return !view.isBusy(); }, 120));
  // The traded cards crossed over: seat 1 shows as view 0 and seat 0 as view 3.
  EXPECT_TRUE(holds(0, theirs));
  EXPECT_TRUE(holds(3, mine));
}

}  // namespace
