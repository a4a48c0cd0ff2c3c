/*
 * Tests the helper that turns a component and one of its member functions into a reply callback
 * for Client. A test creates a screen in the scene, passes the callback along with a request, and
 * steps frames until the screen has recorded its answer in the fixture's list. The cases cover the
 * cast to the command's own message type, an owner destroyed before its answer, and a message of
 * the wrong type. The last test checks instead that the keep-alive acts alike through the base and
 * the derived client type.
 */
#include "api/Reply.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "api/ApiClientFixture.h"
#include "api/Client.h"
#include "api/protocol/getGachaInfo.h"
#include "api/protocol/getMstNotice.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"

namespace {

using apitest::ApiClientFixture;
using Result = ClientBase::RESULTTYPE;
using mallowfen::protocol::getGachaInfo;

// A screen that handles the gacha reply as its own message type.
class GachaScreen : public engine::Component {
 public:
  // Records one handler call. The shared pointer keeps the message readable after the callback has
  // returned.
  struct Got {
    Result result;
    std::shared_ptr<getGachaInfo> message;
  };
  void OnGachaInfo(Result r, std::shared_ptr<getGachaInfo> m) {
    sink->push_back({r, std::move(m)});
  }
  std::vector<Got>* sink = nullptr;  // outlives the screen
};

// The fixture's own Reply (a scripted HTTP answer) hides the helper: `::Reply`.
class ReplyTest : public ApiClientFixture {
 protected:
  // The returned reference is usable only until the screen's node is destroyed; what it recorded
  // stays in got.
  GachaScreen& MakeScreen() {
    GachaScreen& screen = engine::SceneManager::CreateRoot("Gacha").AddComponent<GachaScreen>();
    screen.sink = &got;
    return screen;
  }
  std::vector<GachaScreen::Got> got;
};

TEST_F(ReplyTest, TheHandlerGetsTheCommandsOwnMessage) {
  Client& client = MakeClient();
  frames().Step();
  LogIn();
  GachaScreen& screen = MakeScreen();
  // Queued before the request, so the answer is ready when the client sends the command.
  ScriptReply(R"({"resultType":0,"remainCnt":3,"memberId":5})");
  ASSERT_TRUE(client.GetGachaInfo(5, ::Reply(&screen, &GachaScreen::OnGachaInfo)));
  // Replies arrive while frames are stepped, not inside the call. The 60 bounds the wait, so a
  // lost reply fails the test instead of hanging it.
  ASSERT_TRUE(frames().StepUntil([&] { return !got.empty(); }, 60));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].result, ClientBase::SUCCESS);
  ASSERT_TRUE(got[0].message);
  EXPECT_EQ(got[0].message->remainCnt, 3);
}

TEST_F(ReplyTest, ADestroyedOwnersReplyDoesNothing) {
  Client& client = MakeClient();
  frames().Step();
  LogIn();
  GachaScreen& screen = MakeScreen();
  // Watches the same exchange: the pipeline still finishes it.
  bool finished = false;
  // The owner is still alive when the callback is made and is destroyed below before another frame
  // is stepped, so the answer comes back to a missing screen.
  ASSERT_TRUE(client.GetGachaInfo(5, ::Reply(&screen, &GachaScreen::OnGachaInfo)));
  // The second request marks the point at which the first is over. An empty got alone could also
  // mean that the gacha answer had not arrived yet.
  client.RequestAPI(
      [] {
        auto m = std::make_shared<mallowfen::protocol::getMstNotice>();
        EXPECT_TRUE(m->Create());
        return m;
      }(),
      [&](Result, ClientBase::ProtocolPtr) { finished = true; });
  screen.node().Destroy();
  ASSERT_TRUE(frames().StepUntil([&] { return finished; }, 120));
  EXPECT_TRUE(got.empty());
  // Destroying the owner silences its handler but does not withdraw the request, which is still
  // sent first.
  EXPECT_EQ(SentCommands(), (std::vector<std::string>{"getGachaInfo", "getMstNotice"}));
}

TEST_F(ReplyTest, AMessageOfAnotherTypeArrivesAsAFailure) {
  Client& client = MakeClient();
  frames().Step();
  GachaScreen& screen = MakeScreen();
  auto notice = std::make_shared<mallowfen::protocol::getMstNotice>();
  ASSERT_TRUE(notice->Create());
  // The handler expects getGachaInfo but the request is a getMstNotice. The handler is still
  // called, with a failure and a null message, so it must check the result before using the
  // pointer.
  ASSERT_TRUE(client.RequestAPI(notice, ::Reply(&screen, &GachaScreen::OnGachaInfo)));
  ASSERT_TRUE(frames().StepUntil([&] { return !got.empty(); }, 60));
  EXPECT_EQ(got[0].result, ClientBase::API_FIALED);
  EXPECT_EQ(got[0].message, nullptr);
}

// The keep-alive behaves the same whether it is called through the pipeline
// or through the facade.
TEST_F(ReplyTest, TimeProcIsOneOperationWhateverTheStaticType) {
  Client& client = MakeClient();
  frames().Step();
  ClientBase& base = client;
  frames().Step();
  int replies = 0;
  auto count = [&](Result, ClientBase::ProtocolPtr) { ++replies; };
  // Before the login both calls are refused and their callback is never run; of the four calls
  // only the two after LogIn count towards replies.
  EXPECT_FALSE(base.TimeProc(count));
  EXPECT_FALSE(client.TimeProc(count));
  LogIn();
  EXPECT_TRUE(base.TimeProc(count));
  EXPECT_TRUE(client.TimeProc(count));
  ASSERT_TRUE(frames().StepUntil([&] { return replies == 2; }, 120));
  EXPECT_EQ(SentCommands(), (std::vector<std::string>{"timeProc", "timeProc"}));
}

}  // namespace
