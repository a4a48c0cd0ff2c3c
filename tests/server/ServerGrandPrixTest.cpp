// The reference server's grand prix: the standing the admin event sets, the
// charm's refusals and length, and the grand-prix deck choice.
#include <gtest/gtest.h>

#include "TestServer.h"

namespace refserver::testing {
namespace {

// Each test starts with a fresh server, so the event standing, the charms and the deck choice
// never leak from one test into another. Ok and Refused both build on Call and differ only in the
// outcome they expect.
class ServerGrandPrix : public ::testing::Test {
 protected:
  TestServer t;
  Session s = t.NewPlayer("ぐらん");

  json Call(const std::string& command, const json& own = json::object()) {
    return t.Call(s, command, own);
  }
  json Ok(const std::string& command, const json& own = json::object()) {
    json r = Call(command, own);
    EXPECT_EQ(r.value("resultType", -1), 0) << command << " " << r.dump();
    return r;
  }
  bool Refused(const std::string& command, const json& own = json::object()) {
    json r = Call(command, own);
    return r.value("resultType", 0) != 0 && !r.value("dialogMsg", "").empty();
  }
  // Returns the HTTP status instead of checking it, so tests can expect a 400 as well as a 200.
  // Without any answer it gives -1, which matches neither.
  int Admin(const char* route, const json& body) {
    auto res = t.Client()->Post(route, {{"X-Admin-Token", t.server.AdminToken()}}, body.dump(),
                                "application/json");
    return res ? res->status : -1;
  }
  json Info() { return Ok("getMultiBasicEventInfo", {{"eventType", 9}})["gpInfo"]; }
  // What a refused command must leave as it was.
  json Held() {
    // The three values form a JSON array whose order matters, as one test picks out the charm
    // count by index 2. The first is a countdown, so whole arrays compare equal only while no
    // charm is running.
    json d = Ok("timeProc")["userData"];
    return {d["remainSecGpItem"], d["gpCardDeckId"], Info()["gpDecItemCnt"]};
  }
};

TEST_F(ServerGrandPrix, TheAdminEventSetsTheButtonAndTheStanding) {
  EXPECT_EQ(Ok("timeProc")["userData"]["needDispGp"], false);
  // The standing can be read before any event is set: the player is in class 7 and some time is
  // already left.
  json before = Info();
  EXPECT_EQ(before["classType"], 7);
  EXPECT_EQ(before["noticeId"], 9);
  EXPECT_GT(before["endGpEventRemainSec"].get<int>(), 0);

  ASSERT_EQ(Admin("/admin/event", {{"name", "grandPrix"},
                                   {"classType", 3},
                                   {"totalGpPoint", 4321},
                                   {"classPt", 150},
                                   {"ownRanking", 12},
                                   {"endSec", 7200}}),
            200);
  EXPECT_EQ(Ok("timeProc")["userData"]["needDispGp"], true);
  json info = Info();
  EXPECT_EQ(info["classType"], 3);
  EXPECT_EQ(info["totalGpPoint"], 4321);
  EXPECT_EQ(info["classPt"], 150);
  // This value was not in the admin body; the server supplies it for the class that was set.
  EXPECT_EQ(info["nextClassPt"], 3000);
  EXPECT_EQ(info["ownRanking"], 12);
  // The seconds run on between the two calls, hence the tolerance.
  EXPECT_NEAR(info["endGpEventRemainSec"].get<int>(), 7200, 5);

  for (const json& bad :
       {json{{"name", "grandPrix"}, {"classType", 8}},
        json{{"name", "grandPrix"}, {"classType", 0}}, json{{"name", "grandPrix"}, {"endSec", -1}},
        json{{"name", "grandPrix"}, {"on", 1}}}) {
    // The bodies hold a class just above and just below the range 1 to 7, a negative time, and a
    // number where a boolean belongs. Each must be turned down as a whole, as the class read
    // afterwards shows.
    SCOPED_TRACE(bad.dump());
    EXPECT_EQ(Admin("/admin/event", bad), 400);
  }
  EXPECT_EQ(Info()["classType"], 3);  // unchanged
  ASSERT_EQ(Admin("/admin/event", {{"name", "grandPrix"}, {"on", false}}), 200);
  EXPECT_EQ(Ok("timeProc")["userData"]["needDispGp"], false);
}

TEST_F(ServerGrandPrix, RefusedCharmsChangeNothing) {
  // Two charms are in hand, so the refusals in the loop come from the class or the time and not
  // from a lack of charms.
  ASSERT_EQ(Admin("/admin/profile", {{"set", {{"gpItemCnt", 2}}}}), 200);
  struct Case {
    const char* what;
    json event;
  };
  for (const Case& c : {
           // Class 5 is the nearest one refused, as class 4 is accepted below. The last case has a
           // class that would do, 1, but no time left.
           Case{"a low class", {{"name", "grandPrix"}, {"classType", 5}}},
           Case{"the lowest class", {{"name", "grandPrix"}, {"classType", 7}}},
           Case{"after the event", {{"name", "grandPrix"}, {"classType", 1}, {"endSec", 0}}},
       }) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Admin("/admin/event", c.event), 200);
    // Read after the event is set, so the comparison covers the refused command alone.
    json held = Held();
    EXPECT_TRUE(Refused("useGpItem"));
    EXPECT_EQ(Held(), held);
  }

  // A charm in class 4 runs its hour; a second one is refused while it does.
  ASSERT_EQ(Admin("/admin/event", {{"name", "grandPrix"}, {"classType", 4}, {"endSec", 86400}}),
            200);
  json used = Ok("useGpItem");
  EXPECT_EQ(used["gpInfo"]["gpDecItemCnt"], 1);
  // One charm is left, but none can be used while the first is still running.
  EXPECT_EQ(used["gpInfo"]["canUseGpDecItem"], false);
  EXPECT_EQ(used["gpInfo"]["noticeId"], 9);
  // The event has a day left, so the charm gets its full 3600 seconds.
  EXPECT_NEAR(used["userData"]["remainSecGpItem"].get<int>(), 3600, 2);
  json held = Held();
  EXPECT_TRUE(Refused("useGpItem"));
  // Only the count is compared, because the remaining seconds may have dropped between the two
  // reads.
  EXPECT_EQ(Held()[2], held[2]);

  // Without charms.
  ASSERT_EQ(Admin("/admin/profile", {{"set", {{"gpItemCnt", 0}}}}), 200);
  EXPECT_TRUE(Refused("useGpItem"));
}

TEST_F(ServerGrandPrix, AChargeLastsNoLongerThanTheEvent) {
  ASSERT_EQ(Admin("/admin/profile", {{"set", {{"gpItemCnt", 1}}}}), 200);
  ASSERT_EQ(Admin("/admin/event", {{"name", "grandPrix"}, {"classType", 2}, {"endSec", 1800}}),
            200);
  json used = Ok("useGpItem");
  // The event ends in 1800 seconds, less than the charm's 3600, so the shorter time wins.
  EXPECT_NEAR(used["userData"]["remainSecGpItem"].get<int>(), 1800, 2);
  // The tolerance above would let 1802 pass; this line rules out a charm that outlasts the event.
  EXPECT_LE(used["userData"]["remainSecGpItem"].get<int>(), 1800);
}

TEST_F(ServerGrandPrix, TheDeckChoiceTakesNormalAndSecondDecksWithCards) {
  // A new player starts with deck 1 chosen, so the refusals below have a known value to leave in
  // place.
  EXPECT_EQ(Ok("timeProc")["userData"]["gpCardDeckId"], 1);
  // Deck 102 starts empty, 103 is no deck.
  for (int deck : {102, 103, 0, 100}) {
    SCOPED_TRACE(deck);
    // Besides the empty and the unknown deck, the loop tries 0 and 100, the numbers just below the
    // first normal deck, 1, and the first second deck, 101.
    json held = Held();
    EXPECT_TRUE(Refused("changeGpIdolCardDeckId", {{"setCardDeckId", deck}}));
    EXPECT_EQ(Held(), held);
  }
  // Deck 101 is accepted before any filling, so unlike 102 it has cards from the start.
  EXPECT_EQ(Ok("changeGpIdolCardDeckId", {{"setCardDeckId", 101}})["userData"]["gpCardDeckId"],
            101);
  EXPECT_EQ(Ok("changeGpIdolCardDeckId", {{"setCardDeckId", 2}})["userData"]["gpCardDeckId"], 2);

  // Once the admin event has filled it, deck 102 is accepted, so its refusal above was for being
  // empty and not for its number.
  ASSERT_EQ(Admin("/admin/event", {{"name", "grandPrix"}, {"fillSecondDeck", true}}), 200);
  EXPECT_EQ(Ok("changeGpIdolCardDeckId", {{"setCardDeckId", 102}})["userData"]["gpCardDeckId"],
            102);
}

}  // namespace
}  // namespace refserver::testing
