// The card screens' server side: a member's list in master order with the
// cards not owned, the archive of the graduated member, the card details
// and the movie only for movie cards.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "TestServer.h"

namespace refserver::testing {
namespace {

// googletest builds a new fixture for each test, so a test starts with its own server and player.
// s is initialised from t, so t has to stay declared first.
class ServerCards : public ::testing::Test {
 protected:
  TestServer t;
  Session s = t.NewPlayer("るり");

  // A reply with no resultType reads as -1 and fails too. The check is an EXPECT, so the test
  // carries on with whatever came back.
  json Ok(const std::string& command, const json& own = json::object()) {
    json r = t.Call(s, command, own);
    EXPECT_EQ(r.value("resultType", -1), 0) << command << " " << r.dump();
    return r;
  }
  // Asks for groups 1 to 3 in turn and returns the table from the first one that has it. No match
  // gives an empty array, over which a caller's loop runs zero times.
  json Masters(const char* table) {
    for (int g : {1, 2, 3}) {
      json r = t.Call(s, "getMasterData", {{"groupId", g}, {"tableNames", ""}});
      if (r["masterDataInfo"].contains(table)) return r["masterDataInfo"][table];
    }
    return json::array();
  }
};

TEST_F(ServerCards, MemberListIsEveryCardInMasterOrderWithSerialZeroForTheOnesNotOwned) {
  json list = Ok("getIdolCardList", {{"memberId", 1}})["userIdolCardList"];
  std::vector<int> ids;
  for (const auto& c : list)
    ids.push_back(c["cardId"]);
  // Comparing vectors checks order and duplicates as well. An id is 10000 + 100 * member + two
  // digits, so 10152 belongs to member 1.
  EXPECT_EQ(ids, (std::vector<int>{10111, 10112, 10121, 10122, 10131, 10132, 10141, 10142, 10151,
                                   10152}));
  EXPECT_NE(list[0]["cardSerialNo"], 0);
  EXPECT_EQ(list[0]["boostStatus"], 2);  // the starter copy of the super-boost card
  EXPECT_EQ(list[9]["cardSerialNo"], 0);
  EXPECT_TRUE(Ok("getIdolCardList", {{"memberId", 1}}).contains("intimacy"));
}

TEST_F(ServerCards, ArchiveHoldsTheGraduatedMembersOwnedCards) {
  json archive = Ok("getIdolCardList", {{"memberId", 0}})["userIdolCardList"];
  std::set<int> ids;
  for (const auto& c : archive)
    ids.insert(c["cardId"].get<int>());
  EXPECT_EQ(ids, (std::set<int>{11311, 11321}));
  EXPECT_EQ(Ok("getCollectionInfoList")["archiveCardCnt"], 2);
  bool graduated = false;
  for (const auto& m : Masters("mstIdolMemberList"))
    if (m["memberId"] == 13) graduated = m["isGraduate"];
  EXPECT_TRUE(graduated);
  const json members = Ok("getCollectionInfoList")["userCollectionList"];
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(members.empty());
  for (const auto& m : members)
    EXPECT_NE(m["memberId"], 13);
}

// Counts by the ten rarity types of the master (two per content rarity),
// every type listed.
TEST_F(ServerCards, CollectionCountsCardsByTheirTenRarityTypes) {
  std::map<int, int> owned;  // rarity type -> member 1's cards
  const json cards = Ok("getIdolCardList", {{"memberId", 1}})["userIdolCardList"];
  for (const auto& c : cards)
    if (c["cardSerialNo"] != 0) {
      const int id = c["cardId"];
      // The type comes from the last two digits of the id: 10132 gives 2 * 3 - 2 + 2 = 6.
      owned[2 * (id / 10 % 10) - 2 + id % 10]++;
    }
  ASSERT_FALSE(owned.empty());
  const json members = Ok("getCollectionInfoList")["userCollectionList"];
  for (const auto& m : members) {
    if (m["memberId"] != 1) continue;
    std::vector<int> types;
    for (const auto& e : m["userCardCntList"]) {
      types.push_back(e["rarityType"]);
      // operator[] adds a 0 for a type the player holds no card of, so the server has to report 0
      // there.
      EXPECT_EQ(e["userCardCnt"], owned[e["rarityType"].get<int>()]) << e.dump();
    }
    EXPECT_EQ(types, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  }
}

TEST_F(ServerCards, DetailsSeasonsAndTheMovieCards) {
  std::set<int> seasons;
  int birthdays = 0;
  for (const auto& c : Masters("mstIdolCardList")) {
    seasons.insert(c["seasonId"].get<int>());
    birthdays += c["isBirthdayCard"].get<bool>();
    if (c["cardId"] == 10111) {
      EXPECT_TRUE(c["isSuperBoostCard"].get<bool>());
      EXPECT_NE(c["takingWay"].get<std::string>().find('\n'), std::string::npos);
    }
    // Equality works both ways: a movie flag on a type below 9 or on a card of member 13 fails as
    // well.
    EXPECT_EQ(c["hasMovie"].get<bool>(), c["rarityType"].get<int>() >= 9 && c["memberId"] != 13);
  }
  EXPECT_EQ(seasons, (std::set<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(birthdays, 13);
  json decks = Ok("timeProc")["userInfo"]["userIdolCardDeckList"];
  int64_t movie = 0;
  int64_t plain = decks[0]["oshiCardSerialNo"];
  for (const auto& d : decks)
    if (d["cardDeckId"] == 101) movie = d["userIdolCardList"][0]["cardSerialNo"];
  EXPECT_NE(Ok("getIdolMovieUrl", {{"cardSerialNo", movie}})["movieUrl"].get<std::string>().find(
                "movie/"),
            std::string::npos);
  // The default here is 0, so a reply without resultType counts as accepted and fails the check,
  // the reverse of Ok.
  EXPECT_NE(t.Call(s, "getIdolMovieUrl", {{"cardSerialNo", plain}}).value("resultType", 0), 0);
}

}  // namespace
}  // namespace refserver::testing
