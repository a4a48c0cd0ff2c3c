// The minigames' rules as the client trusts them, checked against a model
// of their own over seeded runs: chips, stakes, streaks and winnings.
#include <gtest/gtest.h>

#include <random>

#include "TestServer.h"

namespace refserver::testing {
namespace {

// Hands back the body for error statuses too, so callers judge by status, which is -1 when no
// response came. A body that is not JSON gives a discarded value instead of an exception.
json PostAdmin(TestServer& t, const std::string& route, const json& body, int* status) {
  auto res = t.Client()->Post(("/admin/" + route).c_str(),
                              httplib::Headers{{"X-Admin-Token", t.server.AdminToken()}},
                              body.dump(), "application/json");
  *status = res ? res->status : -1;
  return res ? json::parse(res->body, nullptr, false) : json();
}

// Each test gets its own server and player, so chips, keys and boards never carry over. The server
// must be declared before the session, whose initialiser calls it.
class ServerMinigames : public ::testing::Test {
 protected:
  TestServer t;
  Session s = t.NewPlayer("かのん");

  json Event(const json& body) {
    int status = 0;
    json answer = PostAdmin(t, "event", body, &status);
    // This check does not stop the test: after a refused event the test runs on with the old event
    // state.
    EXPECT_EQ(status, 200) << answer.dump();
    return answer;
  }
  json HighLow() { return t.Call(s, "getMultiBasicEventInfo", {{"eventType", 10}})["highLowInfo"]; }
  // A reply without a resultType counts as a failure.
  bool Ok(const json& reply) { return reply.value("resultType", -1) == 0; }
};

// The last two digits of a card id run from the 3 upward, with ace and two at the end: 106 is an
// 8, 411 a king (13), 112 an ace (1) and 305 a seven.
int Rank(int cardId) {
  int number = cardId % 100;
  return number <= 11 ? number + 2 : number - 11;
}

// Keeps chips, stake and wins as a second set of books and compares them with the server's after
// each accepted step. The seed fixes the test's own random stream, while the win or loss is read
// from the server's reply.
TEST_F(ServerMinigames, HighLowFollowsItsRulesOverSeededRuns) {
  // Payout in percent of the stake, indexed by wins - 1. A stake of 10 pays 15 after one win and
  // 70 after ten; division comes last and truncates, so a stake of 1 pays 1 after one win.
  static const int rates[10] = {150, 200, 250, 300, 350, 400, 450, 500, 600, 700};
  Event({{"name", "highLow"}, {"chipCnt", 5000}});
  std::mt19937_64 rng(48);
  int64_t chips = 5000, stake = 0;
  int wins = 0;
  int credited = 0, capped = 0, refused = 0;
  for (int step = 0; step < 250; ++step) {
    SCOPED_TRACE(step);
    int action = static_cast<int>(rng() % 10);
    if (action == 0) {
      json r = t.Call(s, "payBackHighLow", json::object());
      ASSERT_TRUE(Ok(r));
      // Collecting without a running streak is accepted too, but must leave the chips as they are.
      if (wins > 0) {
        chips += stake * rates[wins - 1] / 100;
        ++credited;
      }
      wins = 0;
    } else {
      // Holds the four legal stakes, the zero that continues a streak, and amounts to refuse: 3,
      // 20, a negative one and one far above the limit.
      static const int64_t bets[] = {0, 1, 10, 100, 1000, 3, 20, -1, 100000};
      int64_t bet = bets[rng() % 9];
      // In a streak only a bet of 0 is legal, so two times in three it is forced to let streaks
      // grow; otherwise the random bet stays and is usually refused.
      if (wins > 0 && rng() % 3 != 0) bet = 0;
      json before = HighLow();
      json r = t.Call(s, "selectHighLow", {{"betCnt", bet}, {"selectType", 1 + rng() % 2}});
      // Worked out from the model before it changes: a running streak takes no new stake, and a
      // first draw needs a listed stake that the chips cover.
      bool allowed = wins > 0
                         ? bet == 0
                         : (bet == 1 || bet == 10 || bet == 100 || bet == 1000) && bet <= chips;
      ASSERT_EQ(Ok(r), allowed) << bet << " " << r.dump();
      if (!allowed) {
        // A refusal changes nothing.
        EXPECT_EQ(HighLow(), before);
        ++refused;
        continue;
      }
      // The stake leaves the chips once, at the first draw of a streak. Later draws play for the
      // same stake, so it has to be remembered here.
      if (wins == 0) {
        chips -= bet;
        stake = bet;
      }
      int card = r["resultCardId"];
      ASSERT_GE(card / 100, 1);
      ASSERT_LE(card / 100, 4);
      int rank = Rank(card);
      // Despite its name, this holds whether the guess won, whichever side was chosen.
      bool high = r.value("isSuccess", false);
      if (high) {
        EXPECT_NE(rank, 7);
        ++wins;
        // The tenth win is paid at once, with no payBackHighLow call, and the streak starts again
        // from zero.
        if (wins == 10) {
          chips += stake * 700 / 100;
          wins = 0;
          ++capped;
        }
      } else {
        wins = 0;
      }
    }
    json info = HighLow();
    ASSERT_EQ(info["chipCnt"].get<int64_t>(), chips);
    ASSERT_GE(chips, 0);
    ASSERT_EQ(info["consecutiveWinCnt"].get<int>(), wins);
    ASSERT_LE(wins, 10);
    // The smallest possible payout, a stake of 1 after one win, is still 1 after truncation, so a
    // positive amount marks a running streak at each stake.
    ASSERT_EQ(info["payBackCnt"].get<int64_t>() > 0, wins > 0);
    if (wins > 0) {
      ASSERT_EQ(info["payBackCnt"].get<int64_t>(), stake * rates[wins - 1] / 100);
    }
  }
  // Without these two checks the run could pass without having met a payout or a refusal.
  EXPECT_GT(credited + capped, 0);
  EXPECT_GT(refused, 0);
}

TEST_F(ServerMinigames, HighLowJudgesQueuedDrawsByRank) {
  // Ace low, King high; a seven loses either way.
  Event({{"name", "highLow"}, {"chipCnt", 100}, {"draws", {106, 112, 411, 305, 205}}});
  // Queued draws are used in order, one for each accepted call, so the five cards meet the next
  // five calls. The first win on 10 offers 10 * 150 / 100 = 15.
  json r = t.Call(s, "selectHighLow", {{"betCnt", 10}, {"selectType", 1}});
  EXPECT_EQ(r["resultCardId"], 106);  // the 8: high
  EXPECT_TRUE(r["isSuccess"].get<bool>());
  EXPECT_EQ(r["highLowInfo"]["payBackCnt"], 15);
  r = t.Call(s, "selectHighLow", {{"betCnt", 0}, {"selectType", 2}});
  EXPECT_TRUE(r["isSuccess"].get<bool>());  // the ace: low
  r = t.Call(s, "selectHighLow", {{"betCnt", 0}, {"selectType", 1}});
  EXPECT_TRUE(r["isSuccess"].get<bool>());  // the king: high
  r = t.Call(s, "selectHighLow", {{"betCnt", 0}, {"selectType", 1}});
  EXPECT_FALSE(r["isSuccess"].get<bool>());  // the seven
  EXPECT_EQ(r["highLowInfo"]["payBackCnt"], 0);
  // Only the first of the four draws took a stake: 100 - 10 = 90. The lost streak pays nothing.
  EXPECT_EQ(r["highLowInfo"]["chipCnt"], 90);
  r = t.Call(s, "selectHighLow", {{"betCnt", 1}, {"selectType", 1}});
  EXPECT_FALSE(r["isSuccess"].get<bool>());  // the seven again, for high
  EXPECT_EQ(r["highLowInfo"]["chipCnt"], 89);
  // Ten wins on 10 end at the cap with 70 credited.
  json tens = json::array();
  for (int i = 0; i < 10; ++i)
    tens.push_back(411);
  // No chipCnt is given, so the 89 chips left from the draws above stay in place.
  Event({{"name", "highLow"}, {"draws", tens}});
  for (int i = 0; i < 10; ++i)
    r = t.Call(s, "selectHighLow", {{"betCnt", i == 0 ? 10 : 0}, {"selectType", 1}});
  EXPECT_TRUE(r["isSuccess"].get<bool>());
  // The tenth reply reports a win and yet a streak of 0, since the cap has already paid out: 89 -
  // 10 + 70 = 149 chips.
  EXPECT_EQ(r["highLowInfo"]["consecutiveWinCnt"], 0);
  EXPECT_EQ(r["highLowInfo"]["chipCnt"], 89 - 10 + 70);
  EXPECT_TRUE(
      t.Call(s, "getMultiBasicEventInfo", {{"eventType", 10}})["userData"]["needDispHighLow"]
          .get<bool>());
}

TEST_F(ServerMinigames, LockBoxesSpendKeysOnceAndRefuseWithoutChange) {
  // needDispLockbox moves through three values here: 0 with the event off, 1 when it is on without
  // a box, and 2 once a box is waiting.
  json lb = t.Call(s, "getMultiBasicEventInfo", {{"eventType", 8}});
  EXPECT_EQ(lb["userData"]["needDispLockbox"], 0);  // the event is off
  Event({{"name", "lockBox"}, {"silverKey", 4}, {"goldKey", 1}, {"box", 0}});
  auto info = [&] { return t.Call(s, "getMultiBasicEventInfo", {{"eventType", 8}}); };
  EXPECT_EQ(info()["userData"]["needDispLockbox"], 1);
  // Compares the whole lockBoxInfo around a refused call, so a spent key or a lost box would show.
  // The remaining seconds are copied over first because they may tick down between the two reads.
  auto refusedUnchanged = [&](const json& own) {
    json before = info()["lockBoxInfo"];
    json r = t.Call(s, "openLockbox", own);
    EXPECT_NE(r.value("resultType", 0), 0) << own.dump();
    json after = info()["lockBoxInfo"];
    after["remainOpenSec"] = before["remainOpenSec"];
    EXPECT_EQ(after, before) << own.dump();
  };
  refusedUnchanged({{"keyType", 1}, {"keyCnt", 1}});  // no box
  // The keys are not named, so 4 silver and 1 gold remain. Each accepted opening takes one queued
  // outcome, a failure and then a success; the refused calls in between must not use one up.
  Event({{"name", "lockBox"},
         {"box", 1},
         {"sec", 600},
         {"draws", {{{"open", false}}, {{"open", true}, {"reward", 2}}}}});
  json r = info();
  EXPECT_EQ(r["userData"]["needDispLockbox"], 2);
  EXPECT_EQ(r["lockBoxInfo"]["lockboxType"], 1);
  EXPECT_LE(r["lockBoxInfo"]["remainOpenSec"].get<int>(), 600);
  EXPECT_FALSE(r["lockBoxInfo"]["tryUseKeyCntList"].empty());
  refusedUnchanged({{"keyType", 1}, {"keyCnt", 2}});  // not a listed count
  refusedUnchanged({{"keyType", 3}, {"keyCnt", 1}});  // no such key
  refusedUnchanged({{"keyType", 1}, {"keyCnt", 5}});  // too few keys
  // Two gold keys are asked for while only one is held.
  refusedUnchanged({{"keyType", 2}, {"keyCnt", 2}});
  r = t.Call(s, "openLockbox", {{"keyType", 1}, {"keyCnt", 3}});
  ASSERT_EQ(r["resultType"], 0);
  EXPECT_FALSE(r["isSuccessOpen"].get<bool>());
  EXPECT_TRUE(r["rewardList"].empty());
  // Keys are spent even when the box stays shut: 4 - 3 = 1.
  EXPECT_EQ(r["lockBoxInfo"]["keyList"][0]["cnt"], 1);
  EXPECT_EQ(r["lockBoxInfo"]["lockboxType"], 1);  // the box stays
  r = t.Call(s, "openLockbox", {{"keyType", 2}, {"keyCnt", 1}});
  ASSERT_EQ(r["resultType"], 0);
  EXPECT_TRUE(r["isSuccessOpen"].get<bool>());
  ASSERT_EQ(r["rewardList"].size(), 1u);
  EXPECT_EQ(r["rewardList"][0]["rewardType"], 30);
  EXPECT_EQ(r["lockBoxInfo"]["lockboxType"], 0);  // opened: gone
  EXPECT_EQ(r["lockBoxInfo"]["openBoxCnt"], 1);
  // The queued reward 2 appears as rewardType 30 in the reply and as one held entry ticket here.
  EXPECT_EQ(r["lockBoxInfo"]["getHoldEntryTicket"], 1);
  EXPECT_EQ(r["lockBoxInfo"]["keyList"][1]["cnt"], 0);
  refusedUnchanged({{"keyType", 1}, {"keyCnt", 1}});  // the box is gone
  // A box whose time ran out is none.
  Event({{"name", "lockBox"}, {"box", 2}, {"sec", 0}});
  EXPECT_EQ(info()["lockBoxInfo"]["lockboxType"], 0);
}

TEST_F(ServerMinigames, PictureMatchingResolvesPairsAndCountsFlipsOnce) {
  // Pairs 0 and 1 at places 0/1 and 2/3, the rest after them.
  Event({{"name", "pictureMatch"},
         {"size", 8},
         {"layout", {0, 0, 1, 1, 2, 2, 3, 3}},
         {"remainOpenCnt", 3}});
  json board = t.Call(s, "getPictureMatchInfo", json::object());
  EXPECT_TRUE(board["userData"]["needDispPictureMatching"].get<bool>());
  ASSERT_EQ(board["pictureCardList"].size(), 8u);
  for (const auto& c : board["pictureCardList"]) {
    EXPECT_EQ(c["dispType"], 0);
    EXPECT_EQ(c["rewardType"], 0);  // nothing shown face down
  }
  // Only the cards and the flips left are compared, not the whole reply. The first two calls use
  // -1 and 8, the places just outside a board of 0 to 7.
  auto refusedUnchanged = [&](int64_t idx) {
    json before = t.Call(s, "getPictureMatchInfo", json::object());
    json r = t.Call(s, "openPictureMatchCard", {{"idx", idx}});
    EXPECT_NE(r.value("resultType", 0), 0) << idx;
    json after = t.Call(s, "getPictureMatchInfo", json::object());
    EXPECT_EQ(after["pictureCardList"], before["pictureCardList"]) << idx;
    EXPECT_EQ(after["remainOpenCnt"], before["remainOpenCnt"]) << idx;
  };
  refusedUnchanged(-1);
  refusedUnchanged(8);
  json r = t.Call(s, "openPictureMatchCard", {{"idx", 0}});
  // A card's dispType is 0 face down, 4 while it waits for its partner, 3 once matched and 2 when
  // turned back after a failed pair.
  EXPECT_EQ(r["pictureCardList"][0]["dispType"], 4);
  // matchingReward appears only with the second card of a pair; a failed pair carries it with
  // rewardType 0.
  EXPECT_FALSE(r.contains("matchingReward"));
  EXPECT_EQ(r["remainOpenCnt"], 2);
  refusedUnchanged(0);  // in play
  int coins = r["userData"]["coin"];
  r = t.Call(s, "openPictureMatchCard", {{"idx", 1}});
  EXPECT_EQ(r["pictureCardList"][0]["dispType"], 3);
  EXPECT_EQ(r["pictureCardList"][1]["dispType"], 3);
  EXPECT_EQ(r["matchingReward"]["rewardType"], 20);
  EXPECT_EQ(r["userData"]["coin"].get<int>(), coins + 100);
  // The flips run 3, 2, 1, and the pair adds two back, making 3.
  EXPECT_EQ(r["remainOpenCnt"], 1 + 2);  // two back for the pair
  refusedUnchanged(1);                   // open
  // A failed pair turns both face down, their rewards known.
  t.Call(s, "openPictureMatchCard", {{"idx", 2}});
  // Places 2 and 4 hold pictures 1 and 2, so they do not match. The two flips bring the count from
  // 3 to 1, and no coins are added.
  r = t.Call(s, "openPictureMatchCard", {{"idx", 4}});
  EXPECT_EQ(r["matchingReward"]["rewardType"], 0);
  EXPECT_EQ(r["pictureCardList"][2]["dispType"], 2);
  EXPECT_EQ(r["pictureCardList"][4]["dispType"], 2);
  EXPECT_EQ(r["remainOpenCnt"], 1);
  EXPECT_EQ(r["userData"]["coin"].get<int>(), coins + 100);
  t.Call(s, "openPictureMatchCard", {{"idx", 3}});
  // Place 5 is still face down and was never touched, so having no flips left is the only ground
  // for this refusal.
  refusedUnchanged(5);  // no flips left
  // A large board.
  Event({{"name", "pictureMatch"}, {"size", 24}});
  EXPECT_EQ(t.Call(s, "getPictureMatchInfo", json::object())["pictureCardList"].size(), 24u);
}

// Each event carries one bad value: a card id of 1001, negative chips, an odd board size, a layout
// of the right length with picture 0 three times and picture 2 once, and box 3.
TEST_F(ServerMinigames, AdminEventsRefuseBadDraws) {
  int status = 0;
  PostAdmin(t, "event", {{"name", "highLow"}, {"draws", {1001}}}, &status);
  EXPECT_EQ(status, 400);
  PostAdmin(t, "event", {{"name", "highLow"}, {"chipCnt", -1}}, &status);
  EXPECT_EQ(status, 400);
  PostAdmin(t, "event", {{"name", "pictureMatch"}, {"size", 9}}, &status);
  EXPECT_EQ(status, 400);
  PostAdmin(t, "event",
            {{"name", "pictureMatch"}, {"size", 8}, {"layout", {0, 0, 0, 1, 1, 2, 3, 3}}}, &status);
  EXPECT_EQ(status, 400);
  PostAdmin(t, "event", {{"name", "lockBox"}, {"box", 3}}, &status);
  EXPECT_EQ(status, 400);
}

}  // namespace
}  // namespace refserver::testing
