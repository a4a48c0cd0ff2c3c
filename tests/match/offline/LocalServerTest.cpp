/*
 * Drives a LocalServer through deals, trades, plays and passes, and checks the notices it appends
 * to the shared Game. Start presets hands and classes and runs the match to its first turn or its
 * trade. A test then acts through TradingCard, DropCard and Pass, and Drain turns the notices
 * since the previous Drain into text to compare. Card ids are suit times 100 plus number, where
 * number 1 is the three and 13 the two, so 401 is the diamond 3, 406 an eight and 413 a two; 1001
 * is a joker.
 */
#include "match/offline/LocalServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "match/Game.h"
#include "match/MatchFixture.h"
#include "match/MatchRandom.h"
#include "match/notice/Command.h"

namespace mallowfen::daifugo {
namespace {

using Class = DaifugoConst::Class;
using Hands = std::array<std::vector<int>, 4>;

// With four Heimin nobody has cards to trade, so StartGame goes straight on to the first period.
constexpr std::array<Class, 4> kNoClasses = {Class::Heimin, Class::Heimin, Class::Heimin,
                                             Class::Heimin};

class LocalServerTest : public ::testing::Test {
 protected:
  // Preset hands, then the deal and everything up to the first turn.
  void Start(const Hands& hands, const std::array<Class, 4>& classes = kNoClasses) {
    test::SetUpGame(classes, 0, &hands);
    server.Init();
    server.StartGame();
  }
  // Hands the lead to a seat (hands without the diamond 3 start at seat 0).
  void Lead(int seat) {
    // Both seats move together, since one decides whose play counts and the other who leads once
    // the rest have passed.
    server.currentPlayer = seat;
    server.lastPlayer = seat;
  }
  // The notices appended so far, each as its text without the index.
  std::vector<std::string> Drain() {
    std::vector<std::string> out;
    for (const auto& c : game.noticeCommands) {
      // The index depends on how many notices came before, so it is read and dropped. What getline
      // leaves still starts with its space: "noticeTurnPlayer 7 3 0 0" becomes "noticeTurnPlayer 3
      // 0 0".
      std::istringstream in(c->Dump());
      std::string name, index, rest;
      in >> name >> index;
      std::getline(in, rest);
      out.push_back(name + rest);
    }
    game.noticeCommands.clear();
    return out;
  }
  using Lines = std::vector<std::string>;

  // The game is one instance for the whole process, so notices outlive a step of a test until
  // Drain clears them.
  Game& game = Game::Instance();
  // Must stay declared before server, whose constructor takes it. The fixed seed makes the dealt
  // hands the same on every run.
  MatchRandom random{42};
  LocalServer server{random};
};

TEST_F(LocalServerTest, DealsThePackWhenNoHandsArePreset) {
  test::SetUpGame(kNoClasses);
  server.Init();
  server.StartGame();
  // The lines at positions 1 and 2 are read below, so a shorter list has to stop the test here.
  ASSERT_GE(game.noticeCommands.size(), 3u);
  std::vector<int> all;
  std::array<std::size_t, 4> sizes{};
  for (int i = 0; i < 4; ++i) {
    const auto& deck = server.playerState[static_cast<std::size_t>(i)].deck;
    sizes[static_cast<std::size_t>(i)] = deck.size();
    EXPECT_TRUE(std::is_sorted(deck.begin(), deck.end(),
                               [](int a, int b) { return DaifugoLogic::CompareCards(a, b) < 0; }));
    all.insert(all.end(), deck.begin(), deck.end());
  }
  // 54 cards over four seats are 13 each with two left over, which go to seats 0 and 1.
  EXPECT_EQ(sizes, (std::array<std::size_t, 4>{14, 14, 13, 13}));
  std::sort(all.begin(), all.end());
  // On a sorted list unique returns the end exactly when nothing repeats; with the size check this
  // proves 54 different cards.
  EXPECT_EQ(std::unique(all.begin(), all.end()), all.end());
  EXPECT_EQ(all.size(), 54u);
  int holder = -1;
  for (int i = 0; i < 4; ++i) {
    const auto& deck = server.playerState[static_cast<std::size_t>(i)].deck;
    if (std::find(deck.begin(), deck.end(), 401) != deck.end()) holder = i;
  }
  const Lines lines = Drain();
  EXPECT_EQ(lines[1], "noticeBeginPeriod");
  // The holder of the diamond 3 leads, and the two zeros stand for an empty table: no hand type
  // and no card count to follow.
  EXPECT_EQ(lines[2], "noticeTurnPlayer " + std::to_string(holder) + " 0 0");
}

// Every position of the pack equally likely: over many deals each card lands
// at each seat as often as that seat has places (14, 14, 13, 13 of 54). A
// shuffle that swaps with any position of the whole pack fails this.
TEST_F(LocalServerTest, TheDealShuffleIsUniform) {
  test::SetUpGame(kNoClasses);
  constexpr int kDeals = 60000;
  // A first access creates a zeroed row, so the counts need no setup.
  std::map<int, std::array<int, 4>> seatOf;
  for (int d = 0; d < kDeals; ++d) {
    server.Init();
    server.StartGame();
    game.noticeCommands.clear();
    for (std::size_t s = 0; s < 4; ++s) {
      for (int id : server.playerState[s].deck)
        ++seatOf[id][s];
    }
  }
  double chi2 = 0;
  for (const auto& [id, counts] : seatOf) {
    for (std::size_t s = 0; s < 4; ++s) {
      // That is about 15555.6 deals for seats 0 and 1, and 14444.4 for seats 2 and 3.
      const double expected = kDeals * (s < 2 ? 14.0 : 13.0) / 54.0;
      chi2 += (counts[s] - expected) * (counts[s] - expected) / expected;
    }
  }
  // 162 degrees of freedom: the mean is 162, the deviation 18.
  EXPECT_LT(chi2, 240.0);
}

TEST_F(LocalServerTest, FourTradesSwapThePairsAndStartThePeriod) {
  Start({{{101, 102, 113}, {201, 202, 213}, {301, 302, 313}, {401, 402, 1001}}},
        {Class::Daifugo, Class::Fugo, Class::Hinmin, Class::Daihinmin});
  // While a trade is open the deal is announced alone; the period and the first turn follow the
  // last give.
  EXPECT_EQ(Drain(), (Lines{"noticeDealCard 3 3 3 3"}));
  server.TradingCard(0, {101, 102});
  server.TradingCard(3, {1001, 402});
  server.TradingCard(2, {313});
  EXPECT_EQ(Drain(), (Lines{"noticeTradeCard 0 101 102", "noticeTradeCard 3 1001 402",
                            "noticeTradeCard 2 313"}));
  // Seat 2 still holds 302, so it is the earlier give that makes the server ignore this one.
  server.TradingCard(2, {302});  // given already
  EXPECT_TRUE(Drain().empty());
  server.TradingCard(1, {201});
  EXPECT_EQ(Drain(),
            (Lines{"noticeTradeCard 1 201", "noticeBeginPeriod", "noticeTurnPlayer 3 0 0"}));
  // Received cards are sorted in by number, then suit. Seat 0 gave 101 and 102, kept 113 and got
  // 402 and 1001, which makes 402, 113, 1001.
  EXPECT_EQ(server.playerState[0].deck, (std::vector<int>{402, 113, 1001}));
  EXPECT_EQ(server.playerState[3].deck, (std::vector<int>{101, 401, 102}));
  EXPECT_EQ(server.playerState[1].deck, (std::vector<int>{202, 213, 313}));
  EXPECT_EQ(server.playerState[2].deck, (std::vector<int>{201, 301, 302}));
}

// Seats whose class gives nothing count as having given, so the first period
// starts once the trading seats have given, whatever the local player's class.
TEST_F(LocalServerTest, SeatsThatGiveNothingDoNotHoldUpTheTrade) {
  Start({{{101, 102}, {201, 202}, {301, 302}, {401, 402}}},
        {Class::Heimin, Class::Daifugo, Class::Heimin, Class::Daihinmin});
  Drain();
  EXPECT_TRUE(server.isWaitingTradeCard);
  server.TradingCard(1, {201, 202});
  server.TradingCard(3, {402, 401});
  // The lead is settled after the trade: 401 went from seat 3 to seat 1, so seat 1 starts.
  EXPECT_EQ(Drain(), (Lines{"noticeTradeCard 1 201 202", "noticeTradeCard 3 402 401",
                            "noticeBeginPeriod", "noticeTurnPlayer 1 0 0"}));
  server.TradingCard(0, {});  // too late: ignored
  EXPECT_TRUE(Drain().empty());
}

TEST_F(LocalServerTest, ThreePassesEndThePeriodForTheLastPlayer) {
  Start({{{102, 103}, {202, 203}, {302, 303}, {401, 405}}});
  Drain();
  server.Pass(0);  // not seat 0's turn
  // Seat 3 holds 401 and has the turn, so this play must leave no notice, just like the pass
  // before it.
  server.DropCard(1, {202});
  EXPECT_TRUE(Drain().empty());
  server.DropCard(3, {401});
  server.Pass(0);
  server.Pass(1);
  server.Pass(2);
  // A drop notice lists seat, cards left, the cards, hand type and lock. The third pass gives seat
  // 3 no turn to answer itself; the period closes and seat 3 leads an empty table.
  EXPECT_EQ(Drain(), (Lines{"noticeDropCard 3 1 401 1 0", "noticeTurnPlayer 0 1 1",
                            "noticePassTurn 0", "noticeTurnPlayer 1 1 1", "noticePassTurn 1",
                            "noticeTurnPlayer 2 1 1", "noticePassTurn 2", "noticeEndPeriod",
                            "noticeBeginPeriod", "noticeTurnPlayer 3 0 0"}));
}

TEST_F(LocalServerTest, AnEightEndsThePeriod) {
  Start({{{102, 103}, {202, 203}, {302, 303}, {401, 406, 407}}});
  Drain();
  server.DropCard(3, {406});
  EXPECT_EQ(Drain(), (Lines{"noticeDropCard 3 2 406 1 0", "noticeEndPeriod", "noticeBeginPeriod",
                            "noticeTurnPlayer 3 0 0"}));
}

// One way for seat 2 to react to the joker, with the notices that must follow.
struct JokerCase {
  const char* name;
  bool answer;  // seat 2 answers with the spade 3; else it passes
  std::vector<std::string> after;
};

// The case's name stands for it in test listings (its bytes, addresses
// included, would differ from run to run).
void PrintTo(const JokerCase& c, std::ostream* os) {
  *os << c.name;
}

class LocalServerJokerTest : public LocalServerTest,
                             public ::testing::WithParamInterface<JokerCase> {};

TEST_P(LocalServerJokerTest, ALoneJokerWaitsForTheSpadeThree) {
  Start({{{402, 403}, {1001, 205}, {101, 303}, {401, 410}}});
  server.DropCard(3, {401});
  server.Pass(0);
  Drain();
  server.DropCard(1, {1001});
  // Type 4 in place of 1 marks a joker still open to the spade 3, which seat 2 holds.
  EXPECT_EQ(Drain(), (Lines{"noticeDropCard 1 1 1001 4 0", "noticeTurnPlayer 2 4 1"}));
  if (GetParam().answer) {
    server.DropCard(2, {101});
  } else {
    server.Pass(2);
  }
  // A pass here closes the period at once, without a pass notice or a turn for seats 3 and 0, and
  // the joker's owner leads.
  EXPECT_EQ(Drain(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Answers, LocalServerJokerTest,
                         ::testing::Values(JokerCase{"SpadeThree",
                                                     true,
                                                     {"noticeDropCard 2 1 101 4 0",
                                                      "noticeEndPeriod", "noticeBeginPeriod",
                                                      "noticeTurnPlayer 2 0 0"}},
                                           JokerCase{"Pass",
                                                     false,
                                                     {"noticeEndPeriod", "noticeBeginPeriod",
                                                      "noticeTurnPlayer 1 0 0"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalServerTest, ALoneJokerWithTheSpadeThreeNowhereEndsThePeriod) {
  // Seat 2 has 102 where the previous test gave it 101, so the joker stays an ordinary single of
  // type 1 and closes the period.
  Start({{{402, 403}, {1001, 205}, {102, 303}, {401, 410}}});
  server.DropCard(3, {401});
  server.Pass(0);
  Drain();
  server.DropCard(1, {1001});
  EXPECT_EQ(Drain(), (Lines{"noticeDropCard 1 1 1001 1 0", "noticeEndPeriod", "noticeBeginPeriod",
                            "noticeTurnPlayer 1 0 0"}));
}

TEST_F(LocalServerTest, GoingOutWithATwoIsAFoulUnlessUnderRevolution) {
  Start({{{102, 103}, {202, 203}, {302, 303}, {413}}});
  Lead(3);
  Drain();
  server.DropCard(3, {413});
  // A ranking entry is state/place per seat: 1/4 is a foul put last, 2/1 a normal finish in first
  // place, 0/0 a seat still playing.
  EXPECT_EQ(Drain(), (Lines{"noticeDropCard 3 0 413 1 0", "noticeRanking 0/0 0/0 0/0 1/4",
                            "noticeTurnPlayer 0 1 1"}));
  Start({{{102, 103}, {202, 203}, {302, 303}, {413}}});
  server.isKakumei = true;
  Lead(3);
  Drain();
  server.DropCard(3, {413});
  EXPECT_EQ(Drain(), (Lines{"noticeDropCard 3 0 413 1 0", "noticeRanking 0/0 0/0 0/0 2/1",
                            "noticeTurnPlayer 0 1 1"}));
}

TEST_F(LocalServerTest, TheFirstNormalFinishDropsTheFormerDaifugo) {
  Start({{{102, 103}, {202, 203}, {302, 303}, {401}}},
        {Class::Daifugo, Class::Heimin, Class::Heimin, Class::Heimin});
  // The Daifugo has no partner at this table, so an empty give closes the trade and lets play
  // begin.
  server.TradingCard(0, {});
  Drain();
  server.DropCard(3, {401});
  // Seat 0 gets state 3 and the last place, and the turn skips it to reach seat 1.
  EXPECT_EQ(Drain(), (Lines{"noticeDropCard 3 0 401 1 0", "noticeRanking 3/4 0/0 0/0 2/1",
                            "noticeTurnPlayer 1 1 1"}));
}

TEST_F(LocalServerTest, ThreeRisingSinglesLockTheNumberAndThreeOfASuitLockTheSuit) {
  Start({{{204, 410}, {305, 411}, {412, 413}, {103, 401}}});
  Drain();
  server.DropCard(3, {103});
  server.DropCard(0, {204});
  // Two rising cards are not enough; the lock needs the third.
  EXPECT_EQ(server.flagShibari, 0);
  server.DropCard(1, {305});
  EXPECT_EQ(server.flagShibari, DaifugoConst::FLAG_SHIBARI_NUMBER);
  EXPECT_EQ(Drain().back(), "noticeTurnPlayer 2 1 1");

  // All spades, with gaps from 3 to 7 to 10 so that the number lock stays out of it. The exact
  // comparison also needs Start to have cleared the lock left by the first half.
  Start({{{107, 410}, {110, 411}, {412, 413}, {103, 401}}});
  server.DropCard(3, {103});
  server.DropCard(0, {107});
  server.DropCard(1, {110});
  EXPECT_EQ(server.flagShibari, DaifugoConst::FLAG_SHIBARI_SUITE_SPADE);
  const Lines lines = Drain();
  // The turn notice comes last, so the drop is the one before it; its final 2 is the spade lock.
  EXPECT_EQ(lines[lines.size() - 2], "noticeDropCard 1 1 110 1 2");
}

TEST_F(LocalServerTest, AFourCardMultipleFlipsTheRevolutionAndNeverLocks) {
  // The spare 401 keeps seat 3 in play, so no ranking notice mixes in.
  Start({{{204, 410}, {305, 411}, {412, 413}, {103, 203, 303, 403, 401}}});
  Drain();
  server.DropCard(3, {103, 203, 303, 403});
  EXPECT_TRUE(server.isKakumei);
  EXPECT_EQ(Drain(), (Lines{"noticeDropCard 3 1 103 203 303 403 2 0", "noticeTurnPlayer 0 2 4"}));
}

// After a seat goes out with a play that ends the period, the seat announced
// to lead is the one whose plays count.
TEST_F(LocalServerTest, TheAnnouncedSeatMovesAfterAFinishThatEndsThePeriod) {
  Start({{{102, 103}, {202, 203}, {302, 303}, {406}}});
  Lead(3);
  Drain();
  server.DropCard(3, {406});
  // An eight as the last card is a foul too. The ranking comes before the period's end, and seat 0
  // leads because seat 3 is out.
  EXPECT_EQ(Drain(), (Lines{"noticeDropCard 3 0 406 1 0", "noticeRanking 0/0 0/0 0/0 1/4",
                            "noticeEndPeriod", "noticeBeginPeriod", "noticeTurnPlayer 0 0 0"}));
  EXPECT_EQ(server.currentPlayer, 0);
  server.DropCard(0, {102});
  EXPECT_EQ(Drain(), (Lines{"noticeDropCard 0 1 102 1 0", "noticeTurnPlayer 1 1 1"}));
}

// A dropped former Daifugo keeps its cards in the referee; its spade 3 cannot
// answer a lone joker.
TEST_F(LocalServerTest, OnlySeatsInPlayAnswerALoneJoker) {
  Start({{{101, 102}, {1001, 205}, {302, 303}, {405}}},
        {Class::Daifugo, Class::Heimin, Class::Heimin, Class::Heimin});
  server.TradingCard(0, {});
  Lead(3);
  server.DropCard(3, {405});  // seat 3 out, seat 0 dropped
  Drain();
  EXPECT_EQ(server.playerState[0].state, 3);
  server.DropCard(1, {1001});
  // Seat 0 still has 101 in its deck; were it counted, the type would be 4 and the period would
  // wait.
  EXPECT_EQ(Drain(), (Lines{"noticeDropCard 1 1 1001 1 0", "noticeEndPeriod", "noticeBeginPeriod",
                            "noticeTurnPlayer 1 0 0"}));
}

TEST_F(LocalServerTest, TheMatchEndsWithThePlacesAndAResultWithoutText) {
  // The cards are picked for the order of finishing, not for strength: 102 follows 405.
  Start({{{102}, {203}, {302, 303}, {405}}});
  Lead(3);
  Drain();
  server.DropCard(3, {405});
  server.DropCard(0, {102});
  server.DropCard(1, {203});
  EXPECT_TRUE(server.IsEnded());
  // Once seat 1 is out, seat 2 is the last one left and gets place 4 with its state still 0, in a
  // second ranking just before the result.
  EXPECT_EQ(Drain(), (Lines{"noticeDropCard 3 0 405 1 0", "noticeRanking 0/0 0/0 0/0 2/1",
                            "noticeTurnPlayer 0 1 1", "noticeDropCard 0 0 102 1 0",
                            "noticeRanking 2/2 0/0 0/0 2/1", "noticeTurnPlayer 1 1 1",
                            "noticeDropCard 1 0 203 1 0", "noticeRanking 2/2 2/3 0/0 2/1",
                            "noticeRanking 2/2 2/3 0/4 2/1", "noticeGameResult"}));
  server.Pass(2);
  EXPECT_TRUE(Drain().empty());
}

}  // namespace
}  // namespace mallowfen::daifugo
