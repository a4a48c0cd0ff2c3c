/*
 * Checks what a player does with a hand: choosing the cards owed in the trade, adding, dropping
 * and counting cards, shuffling, and finding the plays the field allows. A card id is the suit
 * times 100 plus a number from 1 to 13, where 1 is the 3, 12 the ace and 13 the 2; 1001 and 1002
 * are the jokers. Card exchange is also run on random hands and compared with a plain drop, append
 * and sort. The last test works through the shared Game::Instance() and clears it before and
 * after.
 */
#include "match/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "match/Game.h"
#include "match/MatchRandom.h"
#include "match/offline/LocalServer.h"

namespace mallowfen::daifugo {
namespace {

using Class = DaifugoConst::Class;

Player WithHand(Class cls, std::vector<int> deck) {
  Player p(1);
  p.currentClass = cls;
  p.deck = std::move(deck);
  p.SortDeck();
  return p;
}

TEST(Player, FindTradeCard) {
  struct Row {
    const char* name;
    Class cls;
    std::vector<int> deck;
    int cardNum;
    std::vector<int> must;
    std::vector<int> enable;
  };
  // The outer classes owe two cards, the inner ones one. The low classes give their strongest, and
  // a card goes into the must list when no equal card competes for its place. With 113, 213, 313
  // and 1001 the joker takes one of the two places and three 2s compete for the other, so the
  // joker is forced and the 2s are offered.
  const Row rows[] = {
      {"Daifugo chooses any two", Class::Daifugo, {101, 201, 302}, 2, {}, {101, 201, 302}},
      {"Fugo chooses any one", Class::Fugo, {101, 1001}, 1, {}, {101, 1001}},
      {"Daihinmin: the joker is forced, one of the 2s chosen",
       Class::Daihinmin,
       {105, 113, 213, 313, 1001},
       2,
       {1001},
       {113, 213, 313}},
      {"Daihinmin: the 2 and the ace are forced",
       Class::Daihinmin,
       {105, 112, 113},
       2,
       {113, 112},
       {}},
      {"Hinmin with both jokers chooses one",
       Class::Hinmin,
       {101, 1001, 1002},
       1,
       {},
       {1001, 1002}},
      {"Hinmin with one 2 gives it", Class::Hinmin, {101, 213}, 1, {213}, {}},
      {"Heimin gives nothing", Class::Heimin, {101, 213}, 0, {}, {}},
      {"Unknown gives nothing", Class::Unknown, {101, 213}, 0, {}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const Player::TradeInfo info = WithHand(r.cls, r.deck).FindTradeCard();
    EXPECT_EQ(info.cardNum, r.cardNum);
    EXPECT_EQ(info.mustSelectList, r.must);
    EXPECT_EQ(info.enableSelectList, r.enable);
  }
  // An unsorted hand keeps its own order inside each group.
  Player p(1);
  p.currentClass = Class::Daihinmin;
  // The two jokers fill both places, so none of the 2s is offered.
  p.deck = {313, 1002, 105, 113, 1001, 213};
  const Player::TradeInfo info = p.FindTradeCard();
  EXPECT_EQ(info.mustSelectList, (std::vector<int>{1002, 1001}));
  EXPECT_TRUE(info.enableSelectList.empty());
  // One joker leaves one place for three 2s, listed as they lie in the hand. ThinkTrade takes the
  // forced card and then the first one offered, which is 313.
  p.deck = {313, 1002, 112, 105, 113, 212, 213};
  const Player::TradeInfo split = p.FindTradeCard();
  EXPECT_EQ(split.mustSelectList, (std::vector<int>{1002}));
  EXPECT_EQ(split.enableSelectList, (std::vector<int>{313, 113, 213}));
  EXPECT_EQ(p.ThinkTrade(), (std::vector<int>{1002, 313}));
}

TEST(Player, HandOperations) {
  Player p(2);
  p.AddCard({1002, 205, 101});
  EXPECT_EQ(p.deck, (std::vector<int>{101, 205, 1002}));
  p.DropCard({205, 999});  // a card not held is ignored
  EXPECT_EQ(p.deck, (std::vector<int>{101, 1002}));
  p.deck = {1002, 101};
  p.DropCard({413});
  EXPECT_EQ(p.deck, (std::vector<int>{101, 1002}));  // unchanged apart from sorting
  EXPECT_EQ(p.CountJoker(), 1);
  // The argument counts the jokers held, not the joker ids, so 0 finds 1002 when that is the only
  // one. Past the last joker the answer is 0.
  EXPECT_EQ(p.GetJoker(0), 1002);
  EXPECT_EQ(p.GetJoker(1), 0);
  EXPECT_EQ(p.GetJoker(-1), 0);
  p.AddCard({201, 301, 1001});
  EXPECT_EQ(p.CountNumber(401), 3);  // 1001 % 100 is 1, but a joker is no 3
  EXPECT_EQ(p.CountNumber(1000), 2);
  EXPECT_TRUE(p.HasCard(301));
  EXPECT_FALSE(p.HasCard(401));
  EXPECT_EQ(p.GetJoker(1), 1002);
  p.ClearDeck();
  EXPECT_TRUE(p.deck.empty());
}

// Hands as the trade meets them, and worse: sorted or not, sometimes with a
// card held twice or an id that is no card's, against lists of cards given
// and got that may miss the hand, repeat, or hold such ids.
struct TradeCase {
  std::vector<int> hand;
  std::vector<int> drop;
  std::vector<int> add;
};

// The pack is shuffled and its first cards become the hand, so everything from index held onwards
// is a real card the hand lacks.
TradeCase RandomTradeCase(MatchRandom& rng) {
  static const int kOdd[] = {0, -1, 100, 114, 199, 500, 999, 1000, 1003, 100000};
  std::vector<int> pack;
  for (int suit = 1; suit <= 4; ++suit) {
    for (int n = 1; n <= 13; ++n)
      pack.push_back(suit * 100 + n);
  }
  pack.push_back(DaifugoConst::JOKER_1);
  pack.push_back(DaifugoConst::JOKER_2);
  for (std::size_t i = pack.size() - 1; i > 0; --i)
    std::swap(pack[i], pack[static_cast<std::size_t>(rng.Range(0, static_cast<int>(i) + 1))]);
  const auto odd = [&] { return kOdd[rng.Range(0, 10)]; };
  TradeCase c;
  const int held = rng.Range(0, 16);
  c.hand.assign(pack.begin(), pack.begin() + held);
  if (held > 0 && rng.Range(0, 4) == 0) c.hand.push_back(c.hand[0]);
  if (rng.Range(0, 4) == 0) c.hand.push_back(odd());
  if (rng.Range(0, 2) == 0) DaifugoLogic::SortCards(c.hand);
  // One roll of ten picks the kind of card. With a share of 6, rolls 0 to 5 take a held card, 6
  // and 7 a real card not held, 8 an id that is no card, and 9 repeats the last entry. An empty
  // hand passes its share on to the cards not held, and an empty list has nothing to repeat, so 9
  // gives an odd id.
  const auto pick = [&](std::vector<int>& list, int heldShare) {
    const int roll = rng.Range(0, 10);
    if (roll < heldShare && !c.hand.empty()) {
      list.push_back(
          c.hand[static_cast<std::size_t>(rng.Range(0, static_cast<int>(c.hand.size())))]);
    } else if (roll < 8) {
      list.push_back(
          pack[static_cast<std::size_t>(rng.Range(held, static_cast<int>(pack.size())))]);
    } else if (roll == 8 || list.empty()) {
      list.push_back(odd());
    } else {
      list.push_back(list.back());
    }
  };
  for (int i = rng.Range(0, 4); i > 0; --i)
    pick(c.drop, 6);
  for (int i = rng.Range(0, 4); i > 0; --i)
    pick(c.add, 1);
  return c;
}

// The general way: each dropped card found and taken out once, the added
// ones appended, the hand sorted.
std::vector<int> DropAddSort(std::vector<int> hand, const std::vector<int>& drop,
                             const std::vector<int>& add) {
  for (int id : drop) {
    const auto it = std::find(hand.begin(), hand.end(), id);
    if (it != hand.end()) hand.erase(it);
  }
  hand.insert(hand.end(), add.begin(), add.end());
  DaifugoLogic::SortCards(hand);
  return hand;
}

TEST(Player, TradedHandsFromTheMaskMatchDroppingAddingAndSorting) {
  MatchRandom rng(0x7EADE031u);
  int fast = 0;
  int general = 0;
  for (int i = 0; i < 100000; ++i) {
    const TradeCase c = RandomTradeCase(rng);
    SCOPED_TRACE(::testing::PrintToString(c.hand) + " - " + ::testing::PrintToString(c.drop) +
                 " + " + ::testing::PrintToString(c.add));
    std::vector<int> hand = c.hand;
    // The result says whether the hand was exchanged. On true it must equal the general way's
    // hand, order included; on false it must be untouched, so that a caller can still do the
    // exchange the general way.
    if (DaifugoLogic::ExchangeCards(hand, c.drop, c.add)) {
      ++fast;
      ASSERT_EQ(hand, DropAddSort(c.hand, c.drop, c.add));
    } else {
      ++general;
      ASSERT_EQ(hand, c.hand);
    }
    // Both hands' AddCard, fast or not, append and sort.
    const std::vector<int> added = DropAddSort(c.hand, {}, c.add);
    Player p(0);
    p.deck = c.hand;
    p.AddCard(c.add);
    ASSERT_EQ(p.deck, added);
    LocalServer::PlayerState s;
    s.deck = c.hand;
    s.AddCard(c.add);
    ASSERT_EQ(s.deck, added);
  }
  // Both ways are taken often.
  EXPECT_GT(fast, 20000);
  // Without these two counts the test would still pass if one of the branches were never reached.
  EXPECT_GT(general, 20000);
}

TEST(Player, InitAndUserType) {
  Player p(0);
  p.currentClass = Class::Fugo;
  p.state = Player::STATE::AGARI;
  p.ranking = 2;
  p.rankingLast = 3;
  p.deck = {101};
  p.Init();
  EXPECT_EQ(p.afterClass, Class::Fugo);
  EXPECT_EQ(p.state, Player::STATE::INPLAY);
  EXPECT_EQ(p.ranking, 0);
  EXPECT_EQ(p.rankingLast, 0);
  EXPECT_TRUE(p.deck.empty());
  // The values stand on both sides of each limit: 1 to 999 is HONNIN, above 100000000 is GEININ,
  // and the rest, 0 and negative values included, is NORMAL.
  const std::pair<int, Player::USERTYPE> types[] = {
      {0, Player::USERTYPE::NORMAL},         {1, Player::USERTYPE::HONNIN},
      {999, Player::USERTYPE::HONNIN},       {1000, Player::USERTYPE::NORMAL},
      {100000000, Player::USERTYPE::NORMAL}, {100000001, Player::USERTYPE::GEININ},
      {-5, Player::USERTYPE::NORMAL},
  };
  for (const auto& [value, type] : types) {
    p.userType = value;
    EXPECT_EQ(p.UserType(), type) << value;
  }
}

TEST(Player, ShuffleIsSeededAndKeepsTheCards) {
  Player a(0);
  Player b(1);
  a.deck = b.deck = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 1001};
  MatchRandom r1(7);
  MatchRandom r2(7);
  a.ShuffleDeck(r1);
  b.ShuffleDeck(r2);
  EXPECT_EQ(a.deck, b.deck);
  std::vector<int> sorted = a.deck;
  DaifugoLogic::SortCards(sorted);
  EXPECT_EQ(sorted, (std::vector<int>{101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112,
                                      113, 1001}));
  // The seed is fixed, so this cannot fail by chance on some runs.
  EXPECT_NE(a.deck, sorted);
}

TEST(Player, FindSelectableCardsReadsTheMatchField) {
  Game& game = Game::Instance();
  game.Clear({});
  game.handType = DaifugoConst::HandType::SINGLE;
  game.handCardNum = 1;
  game.handMinNumber = 5;
  // The number lock asks for the next number up, here 6 after 5. So 207 is refused although it
  // beats the 5, while 206 fits and the joker can stand for the missing card.
  game.flagShibari = DaifugoConst::FLAG_SHIBARI_NUMBER;
  const Player p = WithHand(Class::Heimin, {104, 206, 207, 1001});
  const DaifugoLogic::HandInfoList list = p.FindSelectableCards(nullptr);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.handList()[0].cardList.ToVector(), (std::vector<int>{206}));
  EXPECT_EQ(list.handList()[1].cardList.ToVector(), (std::vector<int>{1001}));
  EXPECT_TRUE(DaifugoLogic::CheckValidCard(206));
  EXPECT_FALSE(DaifugoLogic::CheckValidCard(207));
  game.Clear({});
}

}  // namespace
}  // namespace mallowfen::daifugo
