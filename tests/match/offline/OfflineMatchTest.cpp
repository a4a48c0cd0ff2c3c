// Whole offline matches without a screen: the referee, the controller and
// four CPU seats, driven as the match screen drives them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "match/DaifugoLogic.h"
#include "match/Player.h"
#include "match/notice/SequentialCommands/NoticeTradeCard.h"
#include "match/offline/TableDriver.h"
#include "rulecheck/MatchReferee.h"

namespace mallowfen::daifugo {
namespace {

using Class = DaifugoConst::Class;
using rulecheck::MatchReferee;

TEST(OfflineMatch, SeededSessionsFollowTheRulesAndEnd) {
  TableDriver::Options options;
  options.seed = 1;
  options.digest = true;
  TableDriver driver(options);
  MatchReferee referee;
  referee.Attach(driver);
  for (int m = 0; m < 2000; ++m) {
    const bool ended = driver.PlayMatch();
    referee.CheckEnd(driver, ended);
    ASSERT_TRUE(ended) << "match " << m << " stalled";
    ASSERT_EQ(referee.violations(), 0) << "match " << m << ": " << referee.first();
  }
  EXPECT_GT(driver.stats.revolutions, 0);
  EXPECT_GT(driver.stats.hachigiri, 0);
  EXPECT_GT(driver.stats.locks, 0);
  EXPECT_GT(driver.stats.spade3, 0);
  EXPECT_GT(driver.stats.fouls, 0);
}

TEST(OfflineMatch, ASeedReproducesTheSession) {
  auto run = [](std::uint64_t seed) {
    TableDriver::Options options;
    options.seed = seed;
    options.digest = true;
    TableDriver driver(options);
    for (int m = 0; m < 50; ++m)
      EXPECT_TRUE(driver.PlayMatch());
    return driver.stats.digest;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

// An event hook sees every event in order, so the table then keeps them all
// until their notice has run; without one it counts most of them at once.
// Both must play the same session with the same counts.
TEST(OfflineMatch, AWatchedTablePlaysTheSameSessionAsAnUnwatchedOne) {
  auto run = [](bool watched) {
    TableDriver::Options options;
    options.seed = 11;
    options.digest = true;
    TableDriver driver(options);
    int seen = 0;
    if (watched) driver.onEvent = [&seen](const ControllerEvent&) { ++seen; };
    for (int m = 0; m < 300; ++m)
      EXPECT_TRUE(driver.PlayMatch());
    if (watched) {
      EXPECT_GT(seen, 300 * 100);
    }
    return driver.stats;
  };
  const TableDriver::Stats plain = run(false);
  const TableDriver::Stats watched = run(true);
  EXPECT_EQ(plain.digest, watched.digest);
  EXPECT_EQ(plain.notices, watched.notices);
  EXPECT_EQ(plain.plays, watched.plays);
  EXPECT_EQ(plain.revolutions, watched.revolutions);
  EXPECT_EQ(plain.hachigiri, watched.hachigiri);
  EXPECT_EQ(plain.locks, watched.locks);
  EXPECT_EQ(plain.spade3, watched.spade3);
  EXPECT_EQ(plain.fouls, watched.fouls);
  EXPECT_GT(plain.hachigiri, 0);
  EXPECT_GT(plain.locks, 0);
}

// The classes of the start reply may leave the local player Heimin while
// others trade: the match goes on, the local seat giving nothing.
TEST(OfflineMatch, AHeiminLocalPlayerAtATradingTablePlaysOn) {
  TableDriver::Options options;
  options.seed = 3;
  options.localSeat = 0;
  TableDriver driver(options);
  MatchReferee referee;
  referee.Attach(driver);
  int trades = 0;
  auto check = driver.onNotice;
  driver.onNotice = [&](const Command& c) {
    if (dynamic_cast<const NoticeTradeCard*>(&c) != nullptr) ++trades;
    check(c);
  };
  for (int m = 0; m < 20; ++m) {
    driver.classes = {Class::Heimin, Class::Daifugo, Class::Heimin, Class::Daihinmin};
    const bool ended = driver.PlayMatch();
    referee.CheckEnd(driver, ended);
    ASSERT_TRUE(ended) << m;
  }
  EXPECT_EQ(trades, 40);
  EXPECT_EQ(referee.violations(), 0) << referee.first();
}

// The local seat on a script: the first hand the finder offers, passing
// when there is none.
TEST(OfflineMatch, AScriptedLocalSeat) {
  TableDriver::Options options;
  options.seed = 5;
  options.localSeat = 2;
  int asked = 0;
  options.localPlay = [&](const Player& p) {
    ++asked;
    const DaifugoLogic::HandInfoList hands = p.FindSelectableCards(nullptr);
    if (hands.Count() == 0) return std::vector<int>{};
    std::vector<int> cards;
    int jokers = 0;
    for (int id : hands.handList().front().cardList)
      cards.push_back(DaifugoConst::IsJoker(id) ? p.GetJoker(jokers++) : id);
    return cards;
  };
  TableDriver driver(options);
  MatchReferee referee;
  referee.Attach(driver);
  for (int m = 0; m < 50; ++m) {
    const bool ended = driver.PlayMatch();
    referee.CheckEnd(driver, ended);
    ASSERT_TRUE(ended) << m;
  }
  EXPECT_GT(asked, 0);
  EXPECT_EQ(referee.violations(), 0) << referee.first();
}

}  // namespace
}  // namespace mallowfen::daifugo
