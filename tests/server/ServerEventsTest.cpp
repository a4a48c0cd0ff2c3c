// The timed events of the reference server: off for a new player, switched
// on with their variants by POST /admin/event.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "TestServer.h"

namespace refserver::testing {
namespace {

// Each test gets a server and player of its own, so an event switched on in one test is never seen
// in another.
class ServerEvents : public ::testing::Test {
 protected:
  // The server must stay declared before the session: members are built in declaration order, and
  // the session's initializer already calls into it.
  TestServer t;
  Session s = t.NewPlayer("ねね");

  // The default of -1 makes a reply without a resultType fail as well. The check is an EXPECT, so
  // the reply is returned even then and the test goes on with it.
  json Ok(const std::string& command, const json& own = json::object()) {
    json r = t.Call(s, command, own);
    EXPECT_EQ(r.value("resultType", -1), 0) << command << " " << r.dump();
    return r;
  }
  // Returns the HTTP status, or -1 when no answer came, so a lost connection can match neither 200
  // nor 400. The body names no player unless the caller puts a userId in it.
  int Event(const json& body) {
    auto res = t.Client()->Post("/admin/event", {{"X-Admin-Token", t.server.AdminToken()}},
                                body.dump(), "application/json");
    return res ? res->status : -1;
  }
  // Asks the server anew on every call, so each check sees the state left by the last Event().
  json Special() { return Ok("getMultiSpecialEventInfo", {{"eventType", 1}})["idol17thGen"]; }
};

TEST_F(ServerEvents, TheSpecialEventIsOffUntilSwitchedOnAndTakesItsVariants) {
  EXPECT_EQ(Ok("timeProc")["userData"]["needDispIdol17thGen"], false);

  ASSERT_EQ(Event({{"name", "special"}}), 200);
  EXPECT_EQ(Ok("timeProc")["userData"]["needDispIdol17thGen"], true);
  json ranked = Special();
  EXPECT_EQ(ranked["endMessage"], "");
  EXPECT_EQ(ranked["ranking"]["idol17thList"].size(), 5u);
  EXPECT_EQ(ranked["ranking"]["idol17thList"][0]["point"], 1234567);
  EXPECT_EQ(ranked["ranking"]["idol17thList"][2]["memberId"], 99);  // in no master
  EXPECT_EQ(ranked["ownTotalCnt"], 0);

  // The variant changes while the event is on; it need not be switched off in between.
  ASSERT_EQ(Event({{"name", "special"}, {"variant", "ended"}}), 200);
  EXPECT_FALSE(Special()["endMessage"].get<std::string>().empty());
  ASSERT_EQ(Event({{"name", "special"}, {"variant", "noRanking"}}), 200);
  // Without a ranking the key is missing altogether, not present and empty.
  EXPECT_FALSE(Special().contains("ranking"));

  // The refused variant must leave noRanking in force, which the absent ranking key shows.
  EXPECT_EQ(Event({{"name", "special"}, {"variant", "nonsense"}}), 400);
  EXPECT_FALSE(Special().contains("ranking"));  // unchanged
  ASSERT_EQ(Event({{"name", "special"}, {"variant", "off"}}), 200);
  EXPECT_EQ(Ok("timeProc")["userData"]["needDispIdol17thGen"], false);
}

TEST_F(ServerEvents, LotteryTicketsStopAtTheLimitAndWinOnlyInTheResult) {
  // Returns a fresh copy of lotteryInfo per call, so info has to be fetched again after every
  // phase change.
  auto lottery = [&] { return Ok("getMultiBasicEventInfo", {{"eventType", 7}})["lotteryInfo"]; };
  EXPECT_EQ(Ok("timeProc")["userData"]["needDispLottery"], false);
  // The lottery can be asked about while it is off; it then reports no tickets held.
  EXPECT_EQ(lottery()["holdLotteryCnt"], 0);

  ASSERT_EQ(Event({{"name", "lottery"}, {"phase", "ticket"}, {"tickets", 3}}), 200);
  EXPECT_EQ(Ok("timeProc")["userData"]["needDispLottery"], true);
  json info = lottery();
  EXPECT_EQ(info["holdLotteryCnt"], 3);
  EXPECT_EQ(info["remainDayCnt"], 3);
  EXPECT_EQ(info["lotteryList"][0]["lotteryId"], 7);
  EXPECT_EQ(info["lotteryList"][1]["isWin"], false);  // a winning number, not drawn yet

  // Three tickets are held already, so 50 more are far too many: the request is still accepted and
  // the count stops at maxLotteryCnt.
  ASSERT_EQ(Event({{"name", "lottery"}, {"phase", "ticket"}, {"tickets", 50}}), 200);
  EXPECT_EQ(lottery()["holdLotteryCnt"], lottery()["maxLotteryCnt"]);

  ASSERT_EQ(Event({{"name", "lottery"}, {"phase", "tallying"}}), 200);
  info = lottery();
  EXPECT_EQ(info["remainDayCnt"], 0);
  EXPECT_EQ(info["isTallying"], true);

  ASSERT_EQ(Event({{"name", "lottery"}, {"phase", "result"}}), 200);
  info = lottery();
  EXPECT_EQ(info["isTallying"], false);
  EXPECT_EQ(info["isWinEffect"], true);
  int wins = 0;
  // This t is a ticket of the list and hides the fixture's server of the same name inside the
  // loop.
  for (const auto& t : info["lotteryList"])
    wins += t["isWin"].get<bool>() ? 1 : 0;
  // Winning tickets show only now: in the ticket phase the second entry still had isWin false.
  EXPECT_EQ(wins, 2);
  // No more tickets after the event, and a bad phase changes nothing.
  ASSERT_EQ(Event({{"name", "lottery"}, {"phase", "result"}, {"tickets", 1}}), 200);
  // The player held the maximum before the result phase, and the extra ticket leaves the count at
  // 10.
  EXPECT_EQ(lottery()["holdLotteryCnt"], 10);
  // The unknown phase is refused and the result phase stays, so the win effect is still reported.
  EXPECT_EQ(Event({{"name", "lottery"}, {"phase", "draw"}}), 400);
  EXPECT_EQ(lottery()["isWinEffect"], true);
}

TEST_F(ServerEvents, TheChallengeRanksThePlayerAmongTiesAndTakesItsVariants) {
  auto challenge = [&] {
    return Ok("getMultiBasicEventInfo", {{"eventType", 6}})["minChalleInfo"];
  };
  EXPECT_EQ(Ok("timeProc")["userData"]["needDispMinChalle"], false);
  ASSERT_EQ(Event({{"name", "challenge"}}), 200);
  EXPECT_EQ(Ok("timeProc")["userData"]["needDispMinChalle"], true);

  // The references rows and own below point into this object, so it must not be reassigned while
  // they are in use; later states are read through challenge() instead.
  json info = challenge();
  EXPECT_EQ(info["endMessage"], "");
  EXPECT_EQ(info["ownTotalCnt"], 0);
  const json& rows = info["ranking"]["top100List"];
  ASSERT_EQ(rows.size(), 7u);
  // The first two rows share place 1, which is the tie the test is about.
  EXPECT_EQ(rows[0]["ranking"], 1);
  EXPECT_EQ(rows[1]["ranking"], 1);
  // A name that looks like markup has to arrive unchanged, neither escaped nor stripped.
  EXPECT_EQ(rows[1]["playerName"], "<color=red>赤</color>");
  EXPECT_EQ(rows[2]["userType"], 2);
  EXPECT_EQ(rows[3]["userType"], 3);
  EXPECT_EQ(rows[3]["syogoId"], 0);
  EXPECT_EQ(rows[4]["memberId"], 99);  // in no master
  // The player has no points yet and so comes last of the seven rows.
  const json& own = rows[6];
  EXPECT_EQ(own["userId"], s.userId);
  EXPECT_EQ(own["playerName"], "ねね");
  EXPECT_EQ(own["point"], info["ownTotalCnt"]);
  // The row carries no marker of its own for the player; a client has to find it by comparing
  // userId.
  EXPECT_FALSE(own.contains("self"));

  ASSERT_EQ(Event({{"name", "challenge"}, {"variant", "ended"}}), 200);
  EXPECT_NE(challenge()["endMessage"], "");
  // After the refused variant the end message must still be there, so the event is neither
  // restarted nor switched off.
  EXPECT_EQ(Event({{"name", "challenge"}, {"variant", "over"}}), 400);
  EXPECT_NE(challenge()["endMessage"], "");
  ASSERT_EQ(Event({{"name", "challenge"}, {"variant", "off"}}), 200);
  EXPECT_EQ(Ok("timeProc")["userData"]["needDispMinChalle"], false);
}

// Home's flags of the game events, from the player's data.
json EventFlags(TestServer& t, const Session& s) {
  // All seven flags are taken from one reply, so they describe the same moment. The lock box field
  // is a number and is turned into a bool by comparing it with 0, so that it can be compared with
  // the others.
  json d = t.Call(s, "timeProc")["userData"];
  return {{"special", d["needDispIdol17thGen"]},
          {"lottery", d["needDispLottery"]},
          {"highLow", d["needDispHighLow"]},
          {"lockBox", d["needDispLockbox"] != 0},
          {"pictureMatch", d["needDispPictureMatching"]},
          {"grandPrix", d["needDispGp"]},
          {"challenge", d["needDispMinChalle"]}};
}

// Does the same as the fixture's Event(), but takes the server as an argument because the test
// below runs several servers in turn. It also gives -1 when no answer came.
int PostEvent(TestServer& t, const json& body) {
  auto res = t.Client()->Post("/admin/event", {{"X-Admin-Token", t.server.AdminToken()}},
                              body.dump(), "application/json");
  return res ? res->status : -1;
}

// Four servers run one after another over the same state folder. Each of the first three lives in
// its own block, so it is stopped before the next one opens the state.
TEST(ServerGameEvents, TheEventsOptionSwitchesEachGameEventOnOncePerPlayer) {
  const json allOff = {{"special", false},  {"lottery", false},      {"highLow", false},
                       {"lockBox", false},  {"pictureMatch", false}, {"grandPrix", false},
                       {"challenge", false}};
  json allOn = allOff;
  // The binding refers to the values inside allOn, so the assignment changes the object itself.
  for (auto& [name, on] : allOn.items())
    on = true;
  // Declared before every server, so the folder outlives them all, including the last one at the
  // end of the test.
  TempFolder folder("refserver-events-");
  ServerOptions off;
  // Set before the options are copied below, so that both variants use the same state.
  off.state = (folder.path() / "state").string() + "/";
  ServerOptions on = off;
  on.events = true;

  // Kept outside the blocks, because both sessions are used again with later servers without a new
  // login.
  Session early, late;
  {
    TestServer t(off);
    early = t.NewPlayer("はやい");
    EXPECT_EQ(EventFlags(t, early), allOff);
  }
  {
    // A player from before is switched on at start, a new one at creation.
    TestServer t(on);
    EXPECT_EQ(EventFlags(t, early), allOn);
    late = t.NewPlayer("おそい");
    EXPECT_EQ(EventFlags(t, late), allOn);
    // The option starts the lottery while tickets can still be collected: days remain and nothing
    // is being tallied.
    json lottery = t.Call(late, "getMultiBasicEventInfo", {{"eventType", 7}})["lotteryInfo"];
    EXPECT_GT(lottery["remainDayCnt"], 0);
    EXPECT_EQ(lottery["isTallying"], false);
    // These two changes are what the restart must not undo: one event switched off and two tickets
    // held.
    ASSERT_EQ(PostEvent(t, {{"userId", early.userId}, {"name", "highLow"}, {"on", false}}), 200);
    ASSERT_EQ(PostEvent(t, {{"userId", early.userId}, {"name", "lottery"}, {"tickets", 2}}), 200);
  }
  {
    // A restart keeps what the player did with an event: nothing is fired twice.
    TestServer t(on);
    // Only the event switched off by hand differs. Were the events fired again at start, highLow
    // would come back on.
    json flags = allOn;
    flags["highLow"] = false;
    EXPECT_EQ(EventFlags(t, early), flags);
    EXPECT_EQ(t.Call(early, "getMultiBasicEventInfo",
                     {{"eventType", 7}})["lotteryInfo"]["holdLotteryCnt"],
              2);
    EXPECT_EQ(EventFlags(t, late), allOn);
  }
  // Without the option a new player meets no event.
  TestServer t(off);
  // Only the new player is checked here; early and late had their events switched on in the same
  // state before.
  EXPECT_EQ(EventFlags(t, t.NewPlayer("なし")), allOff);
}

}  // namespace
}  // namespace refserver::testing
