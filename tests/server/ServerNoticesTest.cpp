// The reference server's notices, event notices and start-up popups.
#include <gtest/gtest.h>

#include <vector>

#include "TestServer.h"

namespace refserver::testing {
namespace {

// Returns the body whatever the status, and sets status to -1 when the request got no response.
json PostAdmin(TestServer& t, const std::string& route, const json& body, int* status) {
  auto res = t.Client()->Post(("/admin/" + route).c_str(),
                              httplib::Headers{{"X-Admin-Token", t.server.AdminToken()}},
                              body.dump(), "application/json");
  *status = res ? res->status : -1;
  return res ? json::parse(res->body, nullptr, false) : json();
}

// Keeps the order of the list, so the comparisons below check sorting as well as content. A notice
// without an id shows up as 0.
std::vector<int> Ids(const json& list) {
  std::vector<int> ids;
  for (const auto& n : list)
    ids.push_back(n.value("noticeId", 0));
  return ids;
}

TEST(ServerNotices, TheListsOwnReplyCarriesTheOldReadMarkAndLaterRepliesTheNew) {
  TestServer t;
  Session s = t.NewPlayer();
  json first = t.Call(s, "getMstNotice");
  EXPECT_EQ(Ids(first["mstNoticeList"]), (std::vector<int>{9, 8, 7, 6}));
  EXPECT_EQ(first["userData"]["lastNoticeId"], 0);
  // False although four notices are unread, because start-up popups are off by default.
  EXPECT_EQ(first["userData"]["needDispNotice"], false);
  const std::string banner = first["mstNoticeList"][0].value("imageUrl", "");
  // rfind with position 0 can match only at the very start, so this is a prefix test that leaves
  // the port open.
  EXPECT_EQ(banner.rfind("https://127.0.0.1:", 0), 0u) << banner;
  EXPECT_NE(banner.find("/assets/notice/notice_9.png"), std::string::npos) << banner;
  // The default "x" makes a missing field fail: a notice without a picture must still send an
  // empty imageUrl.
  EXPECT_EQ(first["mstNoticeList"][2].value("imageUrl", "x"), "");
  json second = t.Call(s, "getMstNotice");
  // Fetching the list moved the mark from 0 to 9, the highest id listed, and other calls report it
  // too.
  EXPECT_EQ(second["userData"]["lastNoticeId"], 9);
  EXPECT_EQ(t.Call(s, "timeProc")["userData"]["lastNoticeId"], 9);
}

TEST(ServerNotices, EventNoticesByEventAllForZeroNoneForAnUnknownOne) {
  TestServer t;
  Session s = t.NewPlayer();
  struct Case {
    int eventId;
    std::vector<int> ids;
  };
  // Event 0 gives the notices in ascending order, unlike the descending list of getMstNotice, and
  // an unknown event gives an empty list.
  for (const Case& c : {Case{12, {12}}, Case{0, {6, 7, 8, 9, 10, 11, 12, 1000}}, Case{4242, {}},
                        Case{1000, {1000}}}) {
    SCOPED_TRACE(c.eventId);
    json r = t.Call(s, "getMstEventNotice", {{"eventId", c.eventId}});
    EXPECT_EQ(Ids(r["mstEventNoticeList"]), c.ids);
  }
}

// The first server has the popups switched on while it runs, the second starts with them on. The
// inner block ends the first before the second is created.
TEST(ServerNotices, UnreadNoticesAskForTheStartupPopupOnlyWhenStartupPopupsAreOn) {
  {
    TestServer t;
    Session s = t.NewPlayer();
    EXPECT_EQ(t.Call(s, "timeProc")["userData"]["needDispNotice"], false);
    int status = 0;
    PostAdmin(t, "event", {{"name", "startup"}}, &status);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(t.Call(s, "timeProc")["userData"]["needDispNotice"], true);
    // Reading the list is what clears the popup flag, since it marks the notices as read.
    t.Call(s, "getMstNotice");
    EXPECT_EQ(t.Call(s, "timeProc")["userData"]["needDispNotice"], false);
    PostAdmin(t, "event", {{"name", "startup"}, {"daily", "yes"}}, &status);
    EXPECT_EQ(status, 400);
  }
  ServerOptions on;
  on.startupPopups = true;
  TestServer t(on);
  Session s = t.NewPlayer();
  EXPECT_EQ(t.Call(s, "timeProc")["userData"]["needDispNotice"], true);
}

}  // namespace
}  // namespace refserver::testing

namespace refserver::testing {
namespace {

// The event makes two weekly missions and the normal mission 101 claimable. Weekly ones are
// claimed by the missionSeq found in the player's list, the normal one by its missionId.
TEST(ServerMissions, WeeklyClaimsGoBySequenceAndTheAdminEventSetsProgress) {
  TestServer t;
  Session s = t.NewPlayer();
  int status = 0;
  json set =
      PostAdmin(t, "event", {{"name", "missions"}, {"claimable", {99004001, 900, 101}}}, &status);
  ASSERT_EQ(status, 200) << set.dump();
  json info = t.Call(s, "getMissionInfo", {{"type", 1}})["userInfo"];
  int64_t seq = 0;
  int regular = 0;
  for (const auto& w : info["userMissionWeeklyList"]) {
    if (w["missionId"] == 99004001) seq = w["missionSeq"].get<int64_t>();
    if (w["missionId"] == 900) {
      EXPECT_EQ(w["targetValue"], 0);
    }
  }
  // Counts ids 101 to 140, which is 40 missions, so making 101 claimable must not push out the
  // others.
  for (const auto& n : info["userMissionNormalList"])
    if (n["missionId"].get<int>() >= 101 && n["missionId"].get<int>() <= 140) ++regular;
  EXPECT_EQ(regular, 40);
  // Zero means the mission was not in the list; stopping here keeps the claim from being sent with
  // a made-up sequence.
  ASSERT_NE(seq, 0);
  EXPECT_EQ(t.Call(s, "receiveMissionReward", {{"missionSeqs", "12345"}})["resultType"], 1);
  json ok = t.Call(s, "receiveMissionReward", {{"missionSeqs", std::to_string(seq)}});
  EXPECT_EQ(ok["resultType"], 0);
  for (const auto& w : ok["userInfo"]["userMissionWeeklyList"])
    if (w["missionId"] == 99004001) {
      // A claimed mission stays in the list with status 2 instead of disappearing.
      EXPECT_EQ(w["status"], 2);
    }
  EXPECT_EQ(t.Call(s, "receiveMissionReward", {{"missionIds", "101"}})["resultType"], 0);
}

}  // namespace
}  // namespace refserver::testing
namespace refserver::testing {
namespace {

TEST(ServerLoginBonuses, EveryReplyCarriesTheSheetsOfTheContent) {
  TestServer t;
  Session s = t.NewPlayer();
  const json info = t.Call(s, "timeProc")["userInfo"];
  EXPECT_EQ(info["userLoginBonusList"].size(), 7u);
  EXPECT_EQ(info["userSsLoginBonusList"].size(), 7u);
  EXPECT_EQ(info["userComeBackLoginBonusList"].size(), 5u);
  // The size has to be asserted before indexing, because operator[] on a const json does not check
  // its bounds.
  ASSERT_EQ(info["userSpecialLoginBonusList"].size(), 2u);
  EXPECT_EQ(info["userSpecialLoginBonusList"][1]["bonusList"].size(), 6u);
  ASSERT_EQ(info["userBirthdayLoginBonusList"].size(), 1u);
  EXPECT_EQ(info["userBirthdayLoginBonusList"][0]["cardId"], 10111);
}

}  // namespace
}  // namespace refserver::testing
