// The match referee of the rule checker finds the faults it is there for:
// each case plays one clean match, then puts one fault in front of the
// end-of-match checks or the notice checks.

#include "rulecheck/MatchReferee.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "match/Game.h"
#include "match/Player.h"
#include "match/notice/SequentialCommands/NoticeDropCard.h"
#include "match/offline/TableDriver.h"

namespace mallowfen::daifugo {
namespace {

using rulecheck::MatchReferee;

// Plays one full seeded match before each test, so that a finding afterwards can come from nothing
// but the fault the test adds.
class MatchRefereeTest : public testing::Test {
 protected:
  void SetUp() override {
    TableDriver::Options options;
    options.seed = 11;
    driver_ = std::make_unique<TableDriver>(options);
    referee_.Attach(*driver_);
    // Set before the match starts, so findings made during play are collected as well.
    referee_.onViolation = [this](const std::string& what) { found_.push_back(what); };
    ended_ = driver_->PlayMatch();
    // A fatal failure in SetUp keeps the test body from running on a match that is already faulty.
    ASSERT_TRUE(ended_);
    ASSERT_EQ(referee_.violations(), 0) << referee_.first();
  }

  std::unique_ptr<TableDriver> driver_;
  MatchReferee referee_;
  std::vector<std::string> found_;
  bool ended_ = false;
};

TEST_F(MatchRefereeTest, ACleanMatchEndsWithoutFindings) {
  referee_.CheckEnd(*driver_, ended_);
  EXPECT_EQ(found_, std::vector<std::string>{});
}

TEST_F(MatchRefereeTest, FindsAHandTheTableAndTheRefereeDisagreeOn) {
  // Changes the server's copy of the hand and leaves the table's own copy alone, so the two no
  // longer match.
  driver_->server.playerState[2].deck.push_back(1001);
  referee_.CheckEnd(*driver_, ended_);
  EXPECT_EQ(found_,
            std::vector<std::string>{"the referee and the table disagree on the hand of seat 2"});
}

TEST_F(MatchRefereeTest, FindsAMatchThatDidNotEnd) {
  // The match did end; the false flag alone has to produce the finding.
  referee_.CheckEnd(*driver_, false);
  EXPECT_EQ(found_, std::vector<std::string>{"the match did not end"});
}

TEST_F(MatchRefereeTest, FindsAPlayOfACardNotHeldAndAPlayOutOfTurn) {
  const Game& game = Game::Instance();
  const int seat = game.currentPlayerIndex;
  const std::vector<int>& deck = game.GetPlayer(seat)->deck;
  // Walks up from 101 to the first id the seat does not hold.
  int absent = 101;
  while (std::find(deck.begin(), deck.end(), absent) != deck.end())
    ++absent;
  // One card fewer than the hand, as a real single would leave, so the count agrees with the play.
  const int remain = static_cast<int>(deck.size()) - 1;
  referee_.OnNotice(NoticeDropCard(0, seat, remain, {absent}, DaifugoConst::HandType::SINGLE, 0));
  EXPECT_EQ(referee_.violations(), 1);
  // Searching backwards from position 0 can match just at the start, which makes this a prefix
  // test.
  EXPECT_EQ(referee_.first().rfind("illegal play", 0), 0u) << referee_.first();

  const int other = (seat + 1) % 4;
  const Player* p = game.GetPlayer(other);
  // After a finished match the next seat may have no cards left, and then there is nothing to play
  // out of turn.
  if (!p->deck.empty()) {
    const int held = p->deck.front();
    referee_.OnNotice(NoticeDropCard(0, other, static_cast<int>(p->deck.size()) - 1, {held},
                                     DaifugoConst::HandType::SINGLE, 0));
    EXPECT_GE(referee_.violations(), 2);
  }
}

}  // namespace
}  // namespace mallowfen::daifugo
