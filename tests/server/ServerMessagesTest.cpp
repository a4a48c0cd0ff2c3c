// Idol messages: only idol accounts post, a post becomes the current
// message of the idol's member, and every player gives each message one
// good.
#include <gtest/gtest.h>

#include "TestServer.h"

namespace refserver::testing {
namespace {

// Only a 200 answer yields the parsed body. A failed connection or another status gives a null
// json, on which a caller's value() throws, so the test fails at that call.
json PostAdmin(TestServer& t, const std::string& route, const json& body) {
  auto res = t.Client()->Post(("/admin/" + route).c_str(),
                              httplib::Headers{{"X-Admin-Token", t.server.AdminToken()}},
                              body.dump(), "application/json");
  return res && res->status == 200 ? json::parse(res->body, nullptr, false) : json();
}

// Both accounts choose member 2, because a post belongs to the poster's member and the fan sees it
// only as the message of their own favourite.
TEST(ServerMessages, IdolsPostTheirMembersMessageAndFansGiveOneGoodEach) {
  TestServer t;
  Session fan = t.NewPlayer("ファン");
  t.Call(fan, "selectOshiMember", {{"memberId", 2}});
  Session idol = t.NewPlayer("アイドル");
  t.Call(idol, "selectOshiMember", {{"memberId", 2}});

  // An ordinary account may not post.
  json refused = t.Call(idol, "postMessage", {{"wordIds", "1|2"}});
  // The default of -1 keeps a reply without a resultType from passing as a refusal, which is 1.
  EXPECT_EQ(refused.value("resultType", -1), 1);
  EXPECT_EQ(refused.value("dialogMsg", ""),
            "このアカウントでは\nこの機能を使用することができません。");
  ASSERT_TRUE(PostAdmin(t, "profile", {{"userId", idol.userId}, {"set", {{"userType", 2}}}})
                  .value("ok", false));

  // An empty list, six ids, a valid id beside the refused 999 and text that is no number are each
  // turned down as a whole.
  for (const char* bad : {"", "1|2|3|4|5|6", "1|999", "x"})
    EXPECT_EQ(t.Call(idol, "postMessage", {{"wordIds", bad}}).value("resultType", -1), 1) << bad;
  // Ids are joined in order with no separator and may repeat: word 1 stands at both ends of the
  // text expected below.
  json posted = t.Call(idol, "postMessage", {{"wordIds", "1|7|1"}});
  ASSERT_EQ(posted.value("resultType", -1), 0) << posted.value("dialogMsg", "");
  EXPECT_EQ(posted["userData"]["userType"], 2);

  json before = t.Call(fan, "getMstNotice");
  // This is a reference into before, so before has to stay alive and unchanged while message is
  // read.
  const json& message = before["userData"]["oshiIdolMessage"];
  EXPECT_EQ(message["message"], "おはよう応援してるよおはよう");
  EXPECT_EQ(message["goodCnt"], 0);
  EXPECT_TRUE(before["userData"]["isCanReviewIdolMsg"].get<bool>());
  const int id = message["messageId"].get<int>();

  json good = t.Call(fan, "reviewMessage", {{"messageId", id}});
  ASSERT_EQ(good.value("resultType", -1), 0) << good.value("dialogMsg", "");
  EXPECT_EQ(good["userData"]["oshiIdolMessage"]["goodCnt"], 1);
  EXPECT_FALSE(good["userData"]["isCanReviewIdolMsg"].get<bool>());
  // Both calls must fail: a second good for the same message, then a good for an id that is not
  // the current message's.
  EXPECT_EQ(t.Call(fan, "reviewMessage", {{"messageId", id}}).value("resultType", -1), 1);
  EXPECT_EQ(t.Call(fan, "reviewMessage", {{"messageId", id + 1}}).value("resultType", -1), 1);

  // A newer message may be given its own good.
  json added =
      PostAdmin(t, "idolMessage", {{"memberId", 2}, {"message", "long text"}, {"goodCnt", 41}});
  ASSERT_TRUE(added.value("ok", false));
  json after = t.Call(fan, "getMstNotice");
  // The count of 41 comes back as posted, without the fan's earlier good, and the right to give
  // one returns because it is tied to the message id.
  EXPECT_EQ(after["userData"]["oshiIdolMessage"]["messageId"], added["messageId"]);
  EXPECT_EQ(after["userData"]["oshiIdolMessage"]["goodCnt"], 41);
  EXPECT_TRUE(after["userData"]["isCanReviewIdolMsg"].get<bool>());
}

}  // namespace
}  // namespace refserver::testing
