#include <gtest/gtest.h>

#include "TestServer.h"

namespace refserver::testing {
namespace {

httplib::Headers AdminHeaders(TestServer& t) {
  return {{"X-Admin-Token", t.server.AdminToken()}};
}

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

TEST(ServerAdmin, ChangesBeforeAnyPlayerAreRefused) {
  TestServer t;
  int status = 0;
  PostAdmin(t, "profile", {{"set", {{"coin", 5}}}}, &status);
  EXPECT_EQ(status, 400);
}

}  // namespace
}  // namespace refserver::testing
