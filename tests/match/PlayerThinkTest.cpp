// The CPU players: scores of the candidate plays, the choice when leading
// and when answering, the four-card rule, the trade and the joker slots.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "match/FinderTestUtil.h"
#include "match/Game.h"
#include "match/MatchFixture.h"
#include "match/MatchRandom.h"
#include "match/Player.h"

namespace mallowfen::daifugo {
namespace {

using Class = DaifugoConst::Class;
using HandType = DaifugoConst::HandType;

class PlayerThinkTest : public ::testing::Test {
 protected:
  // Puts the hand into seat 0 of the shared game with an open field. The least number is 0, or 15
  // in a revolution where the order is reversed, so that no number from 1 to 13 is shut out.
  // Another call sets up the match anew, so do not keep the reference across calls.
  Player& Seat(Class c, std::vector<int> deck, bool kakumei = false) {
    test::SetUpGame({c, Class::Heimin, Class::Heimin, Class::Heimin});
    game.isKakumei = kakumei;
    game.isFirstTurn = false;
    game.handType = HandType::FREE;
    game.handCardNum = 0;
    game.handMinNumber = kakumei ? 15 : 0;
    Player& p = *game.GetPlayer(0);
    p.deck = std::move(deck);
    p.SortDeck();
    return p;
  }
  void Field(HandType type, int cards, int minNumber) {
    game.handType = type;
    game.handCardNum = cards;
    game.handMinNumber = minNumber;
  }
  // Every legal hand's score, by its cards.
  std::map<std::vector<int>, int> Scores(const Player& p) {
    // Takes the hands through CheckThinkHand and then SortThinkHand, the same steps as
    // ThinkBySorting, before the scores are read.
    std::vector<Player::ThinkHandInfo> list;
    const DaifugoLogic::HandInfoList legal = p.FindSelectableCards(nullptr);
    for (const auto& hand : legal.handList()) {
      Player::ThinkHandInfo t;
      t.hand = hand;
      p.CheckThinkHand(t);
      list.push_back(t);
    }
    p.SortThinkHand(list);
    std::map<std::vector<int>, int> scores;
    for (const auto& t : list)
      scores[t.hand.cardList.ToVector()] = t.priority;
    return scores;
  }
  Game& game = Game::Instance();
};

TEST_F(PlayerThinkTest, ALargeHandShedsWeakCardsAndHoldsBackEightsAndJokers) {
  // The scores of the cards add up. A 3 has number 1 and gives 100 + 12 - 1 = 111, while the 8 and
  // the joker give just 90 in a hand this large. Two 3s with the joker make 111 + 111 + 90 = 312,
  // and Think plays them.
  const Player& p = Seat(Class::Heimin, {101, 201, 106, 1001, 203, 305, 407, 109, 210, 311});
  const auto scores = Scores(p);
  EXPECT_EQ(scores.at({101}), 111);
  EXPECT_EQ(scores.at({101, 201}), 222);
  EXPECT_EQ(scores.at({101, 201, 1001}), 312);
  EXPECT_EQ(scores.at({106}), 90);
  EXPECT_EQ(scores.at({1001}), 90);
  EXPECT_EQ(p.Think(), (std::vector<int>{101, 201, 1001}));
}

TEST_F(PlayerThinkTest, AnswersEvenWithALowScoreThatIsNotNegative) {
  // The 2 and the joker are the cards that beat an ace, and the 2 is preferred. Once it is
  // replaced by 110, the joker is the one answer left and is still played.
  Player& p = Seat(Class::Heimin, {101, 102, 103, 104, 105, 107, 108, 109, 113, 1001});
  Field(HandType::SINGLE, 1, 12);  // an ace on the field
  EXPECT_EQ(p.Think(), (std::vector<int>{113}));
  p.deck = {101, 102, 103, 104, 105, 107, 108, 109, 110, 1001};
  EXPECT_EQ(p.Think(), (std::vector<int>{1001}));
}

TEST_F(PlayerThinkTest, ALastJokerPassesAnAnswerButLeads) {
  // Going out on a joker costs 1000. An answer with a negative score is given up, but a lead takes
  // the best candidate whatever its sign.
  Player& p = Seat(Class::Heimin, {1001});
  Field(HandType::SINGLE, 1, 5);
  EXPECT_TRUE(p.Think().empty());  // 100 + 12 - 1000 < 0
  Field(HandType::FREE, 0, 0);
  EXPECT_EQ(p.Think(), (std::vector<int>{1001}));
}

TEST_F(PlayerThinkTest, LeavingOnlySpecialCardsCostsFiveHundred) {
  // Playing the 7 leaves the 8 and the joker, both special, so 100 + 12 - 5 = 107 drops by 500 to
  // -393. Playing the 8 leaves the 7, which is ordinary, and the cost does not apply.
  const Player& p = Seat(Class::Heimin, {105, 106, 1001});
  const auto scores = Scores(p);
  EXPECT_EQ(scores.at({105}), 100 + 7 - 500);
  EXPECT_EQ(scores.at({106}), 100 + 12);  // the 7 and the joker are left
}

TEST_F(PlayerThinkTest, TheFourCardRuleFollowsTheClass) {
  // Four cards of number 3 are there to be played together. The low classes do so in the normal
  // order and the high ones in a revolution; otherwise hands of four or more are passed over and
  // Daifugo settles for three cards.
  const std::vector<int> deck = {103, 203, 303, 403, 101, 107, 208, 310, 411};
  EXPECT_EQ(Seat(Class::Hinmin, deck).Think(), (std::vector<int>{103, 203, 303, 403}));
  EXPECT_EQ(Seat(Class::Daifugo, deck).Think().size(), 3u);
  EXPECT_EQ(Seat(Class::Daifugo, deck, true).Think(), (std::vector<int>{103, 203, 303, 403}));
}

TEST_F(PlayerThinkTest, AJokerSlotTakesTheFirstHeldJoker) {
  // The joker fills the gap at 104 in the run from 103 to 105 and keeps that place in the result.
  // Both jokers would fit, and the first one held is taken.
  const Player& p = Seat(Class::Heimin, {103, 105, 1001, 1002, 208, 310, 412, 202});
  EXPECT_EQ(p.Think(), (std::vector<int>{103, 1001, 105}));
}

TEST_F(PlayerThinkTest, TradeGivesTheOwedCards) {
  EXPECT_EQ(Seat(Class::Daifugo, {101, 201, 302, 405, 413}).ThinkTrade(),
            (std::vector<int>{101, 201}));
  EXPECT_EQ(Seat(Class::Daihinmin, {101, 113, 213, 313, 1001}).ThinkTrade(),
            (std::vector<int>{1001, 113}));
  EXPECT_EQ(Seat(Class::Hinmin, {101, 113, 213}).ThinkTrade(), (std::vector<int>{113}));
  EXPECT_TRUE(Seat(Class::Heimin, {101, 113}).ThinkTrade().empty());
}

TEST_F(PlayerThinkTest, SpecialCardsFollowTheRevolution) {
  struct Case {
    int id;
    bool normal;
    bool kakumei;
  };
  // Jokers, the plain id 1000 among them, and 8s are special either way. The 2 is special in the
  // normal order and the 3 in a revolution; the ace is neither.
  for (const Case& c : {Case{1000, true, true}, Case{1002, true, true}, Case{306, true, true},
                        Case{113, true, false}, Case{101, false, true}, Case{112, false, false}}) {
    EXPECT_EQ(Player::IsSpecialCard(c.id, false), c.normal) << c.id;
    EXPECT_EQ(Player::IsSpecialCard(c.id, true), c.kakumei) << c.id;
  }
}

// Equal scores keep the finder's order, so one seed plays one match.
TEST_F(PlayerThinkTest, EqualScoresKeepTheirOrder) {
  const Player& p = Seat(Class::Heimin, {101, 201, 301, 401, 102, 202, 302, 402, 103, 203});
  std::vector<Player::ThinkHandInfo> list;
  constexpr int kCards[5] = {101, 102, 201, 103, 301};  // scores 111, 110, 111, 109, 111
  // Library sorts often handle short lists by insertion, which keeps equal items in order by luck,
  // so the list is made long. The step of 7 mod 5 visits the cards as 0, 2, 4, 1, 3, which mixes
  // the scores.
  for (int i = 0; i < 300; ++i) {
    Player::ThinkHandInfo t;
    t.hand.AddCard(kCards[(i * 7) % 5]);
    t.hand.handCardNum = i;  // the original position
    list.push_back(t);
  }
  p.SortThinkHand(list);
  for (std::size_t i = 1; i < list.size(); ++i) {
    ASSERT_GE(list[i - 1].priority, list[i].priority);
    if (list[i - 1].priority == list[i].priority) {
      ASSERT_LT(list[i - 1].hand.handCardNum, list[i].hand.handCardNum) << i;
    }
  }
}

TEST_F(PlayerThinkTest, ThinkKoAndThinkOya) {
  EXPECT_FALSE(Player::ThinkKo({}).has_value());
  Player::ThinkHandInfo low;
  // The limit lies between -1 and 0: ThinkKo refuses the first and accepts the second, while
  // ThinkOya takes even the negative hand.
  low.priority = -1;
  low.hand.AddCard(1001);
  EXPECT_FALSE(Player::ThinkKo({low}).has_value());
  EXPECT_EQ(Player::ThinkOya({low}).cardList[0], 1001);
  low.priority = 0;
  EXPECT_TRUE(Player::ThinkKo({low}).has_value());
}

// The choice as the candidates define it: every legal hand (four cards or
// more only where the class gains by them) flagged and scored one by one,
// sorted, then the lead's or the answer's pick, jokers taken in hand order.
std::vector<int> ThinkBySorting(const Player& p) {
  const Game& game = Game::Instance();
  const bool fourHelps =
      game.isKakumei ? (p.currentClass == Class::Daifugo || p.currentClass == Class::Fugo)
                     : (p.currentClass == Class::Hinmin || p.currentClass == Class::Daihinmin);
  std::vector<Player::ThinkHandInfo> candidates;
  const DaifugoLogic::HandInfoList legal = p.FindSelectableCards(nullptr);
  for (const auto& hand : legal.handList()) {
    // Goes by size alone, so a run of four cards is left out as well.
    if (hand.cardList.size() >= 4 && !fourHelps) continue;
    Player::ThinkHandInfo& t = candidates.emplace_back();
    t.hand = hand;
    p.CheckThinkHand(t);
  }
  // ThinkOya returns a hand and not an optional, so an empty list has to be dealt with before it
  // is called.
  if (candidates.empty()) return {};
  p.SortThinkHand(candidates);
  const std::optional<DaifugoLogic::HandInfo> chosen =
      game.handType == HandType::FREE ? Player::ThinkOya(candidates) : Player::ThinkKo(candidates);
  if (!chosen) return {};
  std::vector<int> cards;
  int jokers = 0;
  for (int id : chosen->cardList) {
    // A candidate's joker stands for a place to fill. The counter hands out the held jokers in
    // hand order, and if they run out the whole play is given up.
    if (DaifugoConst::IsJoker(id)) id = p.GetJoker(jokers++);
    if (id == DaifugoConst::NULL_CARD) return {};
    cards.push_back(id);
  }
  return cards;
}

TEST_F(PlayerThinkTest, ThinkChoosesAsScoringAndSortingEveryCandidate) {
  Player& p = Seat(Class::Heimin, {});
  MatchRandom rng(0x7417u);
  std::vector<int> pack = test::FullPack();
  std::vector<int> reused;
  constexpr Class kClasses[] = {Class::Daifugo, Class::Fugo, Class::Heimin, Class::Hinmin,
                                Class::Daihinmin};
  for (int i = 0; i < 30000; ++i) {
    for (std::size_t k = 0; k < pack.size(); ++k)
      std::swap(pack[k], pack[static_cast<std::size_t>(rng.Range(0, 54))]);
    // One hand in six has at most three cards, so the rules for the last cards come up often.
    const int size = rng.Range(0, 6) == 0 ? rng.Range(1, 4) : rng.Range(1, 16);
    p.deck.assign(pack.begin(), pack.begin() + size);
    if (rng.Range(0, 8) != 0) p.SortDeck();
    p.currentClass = kClasses[rng.Range(0, 5)];
    game.isKakumei = rng.Range(0, 3) == 0;
    game.isFirstTurn = false;
    game.flagShibari = 0;
    switch (rng.Range(0, 6)) {
      case 0:
      case 1:
        Field(HandType::FREE, 0, game.isKakumei ? 15 : 0);
        game.isFirstTurn = rng.Range(0, 4) == 0;
        break;
      case 2:
        Field(HandType::SINGLE, 1, rng.Range(1, 14));
        break;
      case 3:
        Field(HandType::MULTI, rng.Range(2, 7), rng.Range(1, 14));
        break;
      case 4:
        Field(HandType::KAIDAN, rng.Range(3, 7), rng.Range(1, 14));
        break;
      default:
        Field(HandType::SPADE3, 1, 14);
        break;
    }
    // A lock needs a hand on the field to follow, so an open field keeps its flags at 0.
    if (game.handType != HandType::FREE && rng.Range(0, 4) == 0)
      game.flagShibari = static_cast<std::uint8_t>(rng.Range(0, 32));
    std::string position = "class " + std::to_string(static_cast<int>(p.currentClass)) + " type " +
                           std::to_string(static_cast<int>(game.handType)) + " num " +
                           std::to_string(game.handCardNum) + " min " +
                           std::to_string(game.handMinNumber) + " hand";
    for (int id : p.deck)
      position += " " + std::to_string(id);
    const std::vector<int> chosen = ThinkBySorting(p);
    ASSERT_EQ(p.Think(), chosen) << position;
    // Written into a list still holding the last choice: only this one.
    p.Think(reused);
    ASSERT_EQ(reused, chosen) << position;
  }
}

}  // namespace
}  // namespace mallowfen::daifugo
