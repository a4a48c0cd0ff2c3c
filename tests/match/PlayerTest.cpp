#include "match/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "match/Game.h"
#include "match/MatchRandom.h"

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
  EXPECT_NE(a.deck, sorted);
}

TEST(Player, FindSelectableCardsReadsTheMatchField) {
  Game& game = Game::Instance();
  game.Clear({});
  game.handType = DaifugoConst::HandType::SINGLE;
  game.handCardNum = 1;
  game.handMinNumber = 5;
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
