// The reference server's notices, event notices and start-up popups.
#include <gtest/gtest.h>

#include <vector>

#include "TestServer.h"

namespace refserver::testing {
namespace {

json PostAdmin(TestServer& t, const std::string& route, const json& body, int* status) {
  auto res = t.Client()->Post(("/admin/" + route).c_str(),
                              httplib::Headers{{"X-Admin-Token", t.server.AdminToken()}},
                              body.dump(), "application/json");
  *status = res ? res->status : -1;
  return res ? json::parse(res->body, nullptr, false) : json();
}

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
  EXPECT_EQ(first["userData"]["needDispNotice"], false);
  const std::string banner = first["mstNoticeList"][0].value("imageUrl", "");
  EXPECT_EQ(banner.rfind("https://127.0.0.1:", 0), 0u) << banner;
  EXPECT_NE(banner.find("/assets/notice/notice_9.png"), std::string::npos) << banner;
  EXPECT_EQ(first["mstNoticeList"][2].value("imageUrl", "x"), "");
  json second = t.Call(s, "getMstNotice");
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
  for (const Case& c : {Case{12, {12}}, Case{0, {6, 7, 8, 9, 10, 11, 12, 1000}}, Case{4242, {}},
                        Case{1000, {1000}}}) {
    SCOPED_TRACE(c.eventId);
    json r = t.Call(s, "getMstEventNotice", {{"eventId", c.eventId}});
    EXPECT_EQ(Ids(r["mstEventNoticeList"]), c.ids);
  }
}

TEST(ServerNotices, UnreadNoticesAskForTheStartupPopupOnlyWhenStartupPopupsAreOn) {
  {
    TestServer t;
    Session s = t.NewPlayer();
    EXPECT_EQ(t.Call(s, "timeProc")["userData"]["needDispNotice"], false);
    int status = 0;
    PostAdmin(t, "event", {{"name", "startup"}}, &status);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(t.Call(s, "timeProc")["userData"]["needDispNotice"], true);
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
