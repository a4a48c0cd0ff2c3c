// Play records, match histories and the member ranking's place, as matches
// and the admin route leave them.
#include <gtest/gtest.h>

#include <array>

#include "Game.h"
#include "TestServer.h"

namespace refserver::testing {
namespace {

// Each test gets its own server but creates its own player, so play counts start from zero.
class ServerRecords : public ::testing::Test {
 protected:
  // One offline match finished in `place`.
  void PlayOffline(const Session& s, int place) {
    json begin = {{"heartCnt", 1},     {"coinUpTicketId", 0}, {"cardExpUpTicketId", 0},
                  {"spoofingType", 0}, {"cardDeckId", 1},     {"isRetry", false},
                  {"issuiryoku", 125}, {"tsumikomiId", 0},    {"seatIndex", 0}};
    json a = t.Call(s, "beginSingleGame", begin);
    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on and
    // fails at its later counts.
    ASSERT_EQ(a["resultType"], 0) << a.dump();
    json ranks = json::array();
    // Row place - 1 lists the places left for the other three seats, so place 2 gives 1, 3 and 4.
    // The table has no row for place 4, which takes its own array below.
    const int others[3][3] = {{2, 3, 4}, {1, 3, 4}, {1, 2, 4}};
    ranks.push_back({{"ranking", place}, {"isHansokuAgari", false}});
    for (int r : place == 4 ? std::array<int, 3>{1, 2, 3}
                            : std::array<int, 3>{others[place - 1][0], others[place - 1][1],
                                                 others[place - 1][2]})
      ranks.push_back({{"ranking", r}, {"isHansokuAgari", false}});
    // The transaction id from beginSingleGame ties this result to the match just begun, so the two
    // calls have to come in this order.
    json e = t.Call(s, "endSingleGame",
                    {{"gameTransactionId", a["gameTransactionId"]},
                     {"isRetry", false},
                     {"seatRankingList", ranks}});
    ASSERT_EQ(e["resultType"], 0) << e.dump();
  }
  // A missing type gives a null json, so the comparisons on it fail instead of reading another
  // type's record.
  static json Record(const json& reply, int type) {
    for (const auto& r : reply["userInfo"]["userGameRecordList"])
      if (r["recordType"] == type) return r;
    return json();
  }

  TestServer t;
};

// Types: 1 all matches, 2 offline, 3 online; the history keeps each kind
// apart, latest first, and the latest place is pastPlayRank1.
TEST_F(ServerRecords, OfflineAndOnlineMatchesCountInTheirOwnTypesAndAll) {
  Session s = t.NewPlayer();
  t.server.GameLogic().SetMatchServer("127.0.0.1", 1);
  PlayOffline(s, 2);
  PlayOffline(s, 1);
  // Credits the online result directly, with no match played. The first number is the player's own
  // place, 3.
  t.server.GameLogic().CreditOnlineResult(s.userId, "run-1", {3, 1, 2, 4}, {}, 0);

  json reply = t.Call(s, "timeProc");
  // Two offline matches and one online match add up to 3 under type 1.
  EXPECT_EQ(Record(reply, 1)["playCnt"], 3);
  EXPECT_EQ(Record(reply, 2)["playCnt"], 2);
  EXPECT_EQ(Record(reply, 3)["playCnt"], 1);
  // Places 2 and then 1 read back newest first as 1 and 2, and the unused third slot stays 0.
  EXPECT_EQ(Record(reply, 2)["pastPlayRank1"], 1);
  EXPECT_EQ(Record(reply, 2)["pastPlayRank2"], 2);
  EXPECT_EQ(Record(reply, 2)["pastPlayRank3"], 0);
  EXPECT_EQ(Record(reply, 3)["pastPlayRank1"], 3);
  // The online match was credited last, so it is the latest place over all matches as well.
  EXPECT_EQ(Record(reply, 1)["pastPlayRank1"], 3);

  json history = t.Call(s, "getGameRecordHistory");
  ASSERT_EQ(history["userSingleGameRecordHistoryList"].size(), 2u);
  ASSERT_EQ(history["userMultiGameRecordHistoryList"].size(), 1u);
  EXPECT_EQ(history["userMultiGameRecordHistoryList"][0]["heartCnt"], 1);
}

// The favourite member's place is the one the member ranking shows.
TEST_F(ServerRecords, TheFavouritesPlaceIsTheMemberRankingsPlace) {
  Session s = t.NewPlayer();
  EXPECT_EQ(t.Call(s, "timeProc")["userData"]["eventPushMemRanking"], 0) << "no member yet";
  json idols = t.Call(s, "getGameRanking", {{"rankingType", 200}})["currentIdolRankingList"];
  // The lowest-placed member that may be chosen (trainees may not).
  int place = 0;
  // The test i-- > 1 compares before it decrements, so the indexes run from size - 1 down to 1 and
  // the top member is never tried. The place is the index plus one, and the first accepted choice
  // ends the loop.
  for (std::size_t i = idols.size(); i-- > 1 && !place;)
    if (t.Call(s, "selectOshiMember", {{"memberId", idols[i]["memberId"]}})["resultType"] == 0)
      place = static_cast<int>(i) + 1;
  // Place stays 0 when no member could be chosen, and this stops the test then.
  ASSERT_GT(place, 1);
  EXPECT_EQ(t.Call(s, "timeProc")["userData"]["eventPushMemRanking"], place);
}

TEST_F(ServerRecords, AdminProfileSetsRecordsAndHistoriesOfTheStoredForm) {
  Session s = t.NewPlayer();
  // The body names no user, and the change lands on the only player there is.
  auto post = [&](const json& body) {
    auto res = t.Client()->Post("/admin/profile", {{"X-Admin-Token", t.server.AdminToken()}},
                                body.dump(), "application/json");
    return res ? res->status : -1;
  };
  // Records are keyed by type as a string. One first place in 3 matches gives "33.3", and the past
  // places 1, 4 and 2, newest first, add up to the rankSum of 7.
  json records = {{"2", {{"playCnt", 3}, {"rank1", 1}, {"rankSum", 7}, {"past", {1, 4, 2}}}}};
  json single = json::array({{{"elapsedDt", "1分前"},
                              {"fugoType", 5},
                              {"heartCnt", 2},
                              {"spoofingType", 1},
                              {"coinUpTicketId", 1},
                              {"cardExpUpTicketId", 2}}});
  ASSERT_EQ(post({{"set", {{"records", records}, {"singleHistory", single}}}}), 200);
  json reply = t.Call(s, "timeProc");
  EXPECT_EQ(Record(reply, 2)["playCnt"], 3);
  EXPECT_EQ(Record(reply, 2)["ave1st"], "33.3");
  EXPECT_EQ(Record(reply, 2)["pastPlayRank2"], 4);
  EXPECT_EQ(t.Call(s, "getGameRecordHistory")["userSingleGameRecordHistoryList"], single);

  // A refused shape writes nothing, the valid keys beside it neither.
  for (const json& bad :
       {json{{"records", {{"4", json::object()}}}}, json{{"records", {{"1", {{"past", {5}}}}}}},
        json{{"records", {{"1", {{"playCnt", -1}}}}}}, json{{"multiHistory", {{{"userId", 1}}}}},
        json{{"singleHistory", {{{"elapsedDt", 3}}}}, {"coin", 5}}})
    EXPECT_EQ(post({{"set", bad}}), 400) << bad.dump();
  // The refused sets held an unknown type 4, a place of 5, a negative count, a history entry of
  // the wrong form, and a numeric elapsedDt beside a valid coin value. Neither the earlier record
  // nor the coins may show a trace of them.
  reply = t.Call(s, "timeProc");
  EXPECT_EQ(Record(reply, 2)["playCnt"], 3);
  EXPECT_NE(reply["userData"]["coin"], 5);
}

}  // namespace
}  // namespace refserver::testing
