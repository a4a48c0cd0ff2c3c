/*
 * Sends profile and event changes to the admin routes over HTTP, then reads the player back
 * through the game's own commands to see what was really stored. PostAdmin carries the admin token
 * and hands back both the HTTP status and the parsed answer. Each test starts its own TestServer,
 * so the newest player is always one that the test itself created.
 */
#include <gtest/gtest.h>

#include "TestServer.h"

namespace refserver::testing {
namespace {

httplib::Headers AdminHeaders(TestServer& t) {
  return {{"X-Admin-Token", t.server.AdminToken()}};
}

// Without a response the status is -1 and the result null. A body that does not parse gives a
// discarded value instead of an exception, so check the status first.
json PostAdmin(TestServer& t, const std::string& route, const json& body, int* status) {
  auto res = t.Client()->Post(("/admin/" + route).c_str(), AdminHeaders(t), body.dump(),
                              "application/json");
  *status = res ? res->status : -1;
  return res ? json::parse(res->body, nullptr, false) : json();
}

TEST(ServerAdmin, ProfileSetsCountersOfTheNewestPlayerOrTheNamedOne) {
  TestServer t;
  Session first = t.NewPlayer("いちばん");
  Session second = t.NewPlayer("にばん");
  int status = 0;
  // The body names no userId, so the change goes to the player created last.
  json answer = PostAdmin(t, "profile", {{"set", {{"coin", 1234}, {"ageType", 2}}}}, &status);
  EXPECT_EQ(status, 200) << answer.dump();
  EXPECT_EQ(answer["userId"], second.userId);
  json data = t.Call(second, "timeProc")["userData"];
  EXPECT_EQ(data["coin"], 1234);
  EXPECT_EQ(data["ageType"], 2);

  PostAdmin(t, "profile", {{"userId", first.userId}, {"set", {{"heart", 7}}}}, &status);
  EXPECT_EQ(status, 200);
  EXPECT_EQ(t.Call(first, "timeProc")["userData"]["heart"], 7);
  EXPECT_EQ(t.Call(second, "timeProc")["userData"]["coin"], 1234);
}

TEST(ServerAdmin, RefusedChangesWriteNothing) {
  TestServer t;
  Session s = t.NewPlayer();
  const int64_t coin = t.Call(s, "timeProc")["userData"]["coin"];
  struct Case {
    const char* route;
    json body;
  };
  // The first case pairs a plausible coin with a refused ageType: the whole set must be dropped,
  // not just the bad key.
  for (const Case& c :
       {Case{"profile", {{"set", {{"coin", 5}, {"ageType", 9}}}}},
        Case{"profile", {{"set", {{"coin", -1}}}}}, Case{"profile", {{"set", {{"coin", "many"}}}}},
        Case{"profile", {{"set", {{"password", 1}}}}}, Case{"profile", {{"set", 3}}},
        Case{"profile", {{"userId", 999}, {"set", {{"coin", 5}}}}},
        Case{"event", {{"name", "no-such-event"}}}}) {
    SCOPED_TRACE(std::string(c.route) + " " + c.body.dump());
    int status = 0;
    json answer = PostAdmin(t, c.route, c.body, &status);
    EXPECT_EQ(status, 400);
    EXPECT_FALSE(answer.value("error", "").empty());
  }
  EXPECT_EQ(t.Call(s, "timeProc")["userData"]["coin"], coin);
}

TEST(ServerAdmin, ProfileSetsWhatThePlayerWearsAndTheDecksFavourite) {
  TestServer t;
  Session s = t.NewPlayer();
  int status = 0;
  json answer = PostAdmin(
      t, "profile",
      {{"set", {{"iconId", 401}, {"syogoId", 3}, {"memberId", 2}, {"oshiCardId", 10141}}}},
      &status);
  ASSERT_EQ(status, 200) << answer.dump();
  json reply = t.Call(s, "timeProc");
  EXPECT_EQ(reply["userData"]["iconId"], 401);
  EXPECT_EQ(reply["userData"]["syogoId"], 3);
  EXPECT_EQ(reply["userData"]["memberId"], 2);
  bool holdsIcon = false, holdsTitle = false;
  // Wearing is not enough: the icon and title must also appear in the lists of what the player
  // holds.
  for (const auto& i : reply["userInfo"]["userIconList"])
    holdsIcon = holdsIcon || i["iconId"] == 401;
  for (const auto& i : reply["userInfo"]["userSyogoList"])
    holdsTitle = holdsTitle || i["syogoId"] == 3;
  EXPECT_TRUE(holdsIcon);
  EXPECT_TRUE(holdsTitle);
  // The deck in use (1) holds the card as its favourite, in its slot.
  json deck = reply["userInfo"]["userIdolCardDeckList"][0];
  ASSERT_EQ(deck["cardDeckId"], 1);
  // The favourite is a serial number, not a card id, so it has to be looked up among the deck's
  // cards before the card id can be compared.
  int64_t favourite = deck["oshiCardSerialNo"];
  int found = 0;
  for (const auto& card : deck["userIdolCardList"])
    if (card["cardSerialNo"] == favourite) found += card["cardId"] == 10141;
  EXPECT_EQ(found, 1);
  // The deck keeps a memberId of its own, here 1, while the player's is now 2.
  EXPECT_EQ(deck["memberId"], 1);

  // The worn title comes off with 0, by the game's own command too.
  PostAdmin(t, "profile", {{"set", {{"syogoId", 0}}}}, &status);
  EXPECT_EQ(status, 200);
  EXPECT_EQ(t.Call(s, "timeProc")["userData"]["syogoId"], 0);
  // Puts the title back on first; otherwise the 0 after changeSyogo would prove nothing.
  PostAdmin(t, "profile", {{"set", {{"syogoId", 3}}}}, &status);
  EXPECT_EQ(t.Call(s, "changeSyogo", {{"syogoId", 0}})["userData"]["syogoId"], 0);

  // The last entry is the icon accepted above, but as a string, so the kind of value is checked
  // too.
  for (const json& refused : {json{{"iconId", 12345}}, json{{"syogoId", -1}}, json{{"memberId", 0}},
                              json{{"oshiCardId", 1}}, json{{"iconId", "401"}}}) {
    SCOPED_TRACE(refused.dump());
    PostAdmin(t, "profile", {{"set", refused}}, &status);
    EXPECT_EQ(status, 400);
  }
}

TEST(ServerAdmin, ChangesBeforeAnyPlayerAreRefused) {
  TestServer t;
  int status = 0;
  PostAdmin(t, "profile", {{"set", {{"coin", 5}}}}, &status);
  EXPECT_EQ(status, 400);
}

}  // namespace
}  // namespace refserver::testing
