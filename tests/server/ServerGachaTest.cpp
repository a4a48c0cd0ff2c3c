/*
 * Runs gacha draws against a test server and compares the player's coins, tickets, pieces and
 * points with what each draw should cost or give. The tests that draw first fix those counters
 * with Set, then call Draw and read the result from its reply or from a later getGachaInfo. No
 * test relies on a particular card coming out; they check counts, flags and id ranges instead.
 * Since counters carry over from one draw to the next within a test, the order of the calls
 * matters.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "TestServer.h"

namespace refserver::testing {
namespace {

// The reference server's draws, as the gacha tab and the draw scene meet
// them; counters set through the admin route.
class ServerGacha : public ::testing::Test {
 protected:
  TestServer t;
  Session s = t.NewPlayer("かのん");

  json Ok(const std::string& command, const json& own = json::object()) {
    json r = t.Call(s, command, own);
    EXPECT_EQ(r.value("resultType", -1), 0) << command << " " << r.dump();
    return r;
  }
  // A refusal must also bring a text for the player; one with an empty dialogMsg does not count as
  // refused.
  bool Refused(const std::string& command, const json& own) {
    json r = t.Call(s, command, own);
    return r.value("resultType", 0) != 0 && !r.value("dialogMsg", "").empty();
  }
  // The body names no player, which is enough with the single one made here. A failed ASSERT
  // leaves only this helper, so the calling test still goes on.
  void Set(const json& set) {
    auto res = t.Client()->Post("/admin/profile", {{"X-Admin-Token", t.server.AdminToken()}},
                                json{{"set", set}}.dump(), "application/json");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
  }
  json Draw(int gachaId, int memberId = 0) {
    return Ok("gacha", {{"gachaId", gachaId}, {"memberId", memberId}});
  }
};

TEST_F(ServerGacha, EachGroupOffersOneOptionPerDrawCount) {
  json groups = Ok("getGachaInfo", {{"memberId", 1}})["masterDataInfo"]["mstGachaGroupList"];
  ASSERT_GE(groups.size(), 4u);
  std::set<int> types;
  for (const auto& g : groups) {
    types.insert(g["gachaType"].get<int>());
    // Made anew for each group: two groups may share a draw count, but a repeat within one makes
    // insert report false.
    std::set<int> lots;
    for (const auto& o : g["mstGachaList"])
      EXPECT_TRUE(lots.insert(o["lotCnt"].get<int>()).second);
    EXPECT_NE(g["imageUrl"].get<std::string>().find("gacha/group_"), std::string::npos);
  }
  EXPECT_EQ(types, (std::set<int>{1, 2, 3, 10}));
}

TEST_F(ServerGacha, ASingleDrawOfATicketGroupTakesATicketWhenOneIsHeldElseCoins) {
  // The first draw uses up the ticket and leaves 1000 coins; the second finds none and costs 300,
  // leaving 700.
  Set({{"gachaTicket", 1}, {"coin", 1000}});
  json r = Draw(1);
  EXPECT_EQ(r["userData"]["coin"], 1000);
  EXPECT_EQ(Ok("getGachaInfo", {{"memberId", 0}})["cardGachaTicketCnt"], 0);
  r = Draw(1);
  EXPECT_EQ(r["userData"]["coin"], 700);
  // The ten always takes coins.
  Set({{"gachaTicket", 5}, {"coin", 2700}});
  EXPECT_EQ(Draw(3)["userData"]["coin"], 0);
  // The ten cost all 2700 coins, so this one is refused although five tickets were handed out.
  EXPECT_TRUE(Refused("gacha", {{"gachaId", 3}, {"memberId", 0}}));
}

TEST_F(ServerGacha, FiftyPiecesMakeATenOfASecGroupASureSecAndAreTaken) {
  Set({{"diamondPieceCnt", 50}, {"coin", 10000}});
  json r = Draw(3);
  const json& prizes = r["winPrizeList"];
  ASSERT_EQ(prizes.size(), 10u);
  // The sure card is the last of the ten, at index 9.
  EXPECT_EQ(prizes[9]["expectationType"], 3);
  // 50 taken, 10 gained by the coins of the draw.
  EXPECT_EQ(r["userData"]["diamondPieceCnt"], 10);
  ASSERT_EQ(r["cardLevelUpInfoList"].size(), 10u);
  for (const auto& report : r["cardLevelUpInfoList"])
    EXPECT_FALSE(report["cardLevelUpList"].empty());
}

TEST_F(ServerGacha, ACardDrawnAgainGainsExperienceInsteadOfACopy) {
  Set({{"coin", 100000}});
  // Counts how often each card came up over all eight draws. At 2700 coins each they cost 21600,
  // well within the 100000.
  std::map<int, int> seen;
  for (int i = 0; i < 8; ++i) {
    json r = Draw(3);
    for (std::size_t k = 0; k < r["winPrizeList"].size(); ++k) {
      const json& prize = r["winPrizeList"][k];
      // The reports run parallel to the prizes, so the same index belongs to the same card.
      const json& report = r["cardLevelUpInfoList"][k];
      int id = prize["prizeId"];
      EXPECT_EQ(report["cardId"], id);
      // Starter cards are held already, so only a repeat is known for sure.
      if (seen[id] > 0) {
        EXPECT_FALSE(prize["isNew"].get<bool>()) << id;
      }
      EXPECT_EQ(report["isNew"], prize["isNew"]);
      if (prize["isNew"].get<bool>()) {
        ASSERT_EQ(report["cardLevelUpList"].size(), 1u);
        EXPECT_EQ(report["cardLevelUpList"][0]["level"], 1);
      }
      // Raised only after the checks, so a card that comes twice within one ten is already held to
      // the repeat rule.
      ++seen[id];
    }
  }
}

TEST_F(ServerGacha, TheChosenMemberGroupCountsItsDraws) {
  Set({{"coin", 100000}});
  EXPECT_EQ(Ok("getGachaInfo", {{"memberId", 2}})["remainCnt"], 3);
  for (int i = 0; i < 3; ++i) {
    json r = Draw(7, 2);
    // The member is in the hundreds and thousands digits of the card id: 10203 / 100 is 102, and
    // 102 % 100 is 2.
    for (const auto& prize : r["winPrizeList"])
      EXPECT_EQ(prize["prizeId"].get<int>() / 100 % 100, 2);
  }
  EXPECT_EQ(Ok("getGachaInfo", {{"memberId", 2}})["remainCnt"], 0);
  EXPECT_TRUE(Refused("gacha", {{"gachaId", 7}, {"memberId", 2}}));
}

TEST_F(ServerGacha, IconDrawsGiveEmeraldsOrAPresentAtTheCap) {
  // Starting from zero makes the points gained equal to the total, 100 in both fields.
  Set({{"coin", 10000}, {"kiramekiPt", 0}});
  json r = Draw(9);
  EXPECT_EQ(r["prizeType"], 2);
  EXPECT_EQ(r["winPrizeList"].size(), 10u);
  EXPECT_EQ(r["getKiramekiPt"], 100);
  EXPECT_EQ(r["userData"]["kiramekiPt"], 100);
  EXPECT_FALSE(r["omakeList"].empty());
  Set({{"kiramekiPt", 99995}});
  r = Draw(8);
  // Near the cap nothing is added, not even the part that would still fit, and the total stays at
  // 99995.
  EXPECT_EQ(r["getKiramekiPt"], 0);
  EXPECT_EQ(r["userData"]["kiramekiPt"], 99995);
}

}  // namespace
}  // namespace refserver::testing
