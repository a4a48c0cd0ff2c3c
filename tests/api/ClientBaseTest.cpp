/*
 * Tests the request queue behind Client from RequestAPI to the callback, and the keep-alive it
 * sends by itself. A typical test makes a Client, steps one frame so that it is created, queues a
 * message with Record and steps on until the Outcome shows a call. Replies are scripted before the
 * request goes out and used up in order; when none are left the fixture answers with an encrypted
 * {}. Frames last 1/60 s, so times are checked as frame counts.
 */
#include "api/ClientBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/ApiClientFixture.h"
#include "api/ApiErrorDialogService.h"
#include "api/protocol/Protocol.h"
#include "api/protocol/getMstNotice.h"
#include "api/protocol/getPresentBoxInfo.h"
#include "api/protocol/timeProc.h"

namespace {

using apitest::ApiClientFixture;
using platform::HttpOutcome;
using Result = ClientBase::RESULTTYPE;

// result starts as SUCCESS, so it says nothing until calls is above 0.
struct Outcome {
  int calls = 0;
  Result result = ClientBase::SUCCESS;
  ClientBase::ProtocolPtr protocol;
};

// The callback writes to out by reference, so the Outcome must outlive the request. It counts
// calls rather than setting a flag, which lets a test catch a second one.
ClientBase::OnResultDelegate Record(Outcome& out) {
  return [&out](Result r, ClientBase::ProtocolPtr p) {
    ++out.calls;
    out.result = r;
    out.protocol = std::move(p);
  };
}

std::shared_ptr<mallowfen::protocol::Protocol> Built(
    std::shared_ptr<mallowfen::protocol::Protocol> m) {
  // EXPECT and not ASSERT, because an ASSERT can't be used in a function that returns a value.
  EXPECT_TRUE(m->Create());
  return m;
}

// Takes the dialog's place and only notes what it was asked to show; the function passed in is
// dropped unused. A null protocol is noted as resultCode -1.
class RecordingDialog : public ApiErrorDialogService {
 public:
  void ShowAPIErrorDialog(ClientBase::RESULTTYPE result, ClientBase::ProtocolPtr protocol,
                          std::function<void()>, bool topmost) override {
    shown.push_back({result, protocol ? protocol->resultCode : -1, topmost});
  }
  struct Shown {
    Result result;
    int resultCode;
    bool topmost;
  };
  std::vector<Shown> shown;
};

class ClientBaseTest : public ApiClientFixture {};

TEST_F(ClientBaseTest, ThreeRequestsQueuedInOneFrameGoOutInOrderOneAtATime) {
  Client& client = MakeClient();
  frames().Step();
  Outcome a, b, c;
  ASSERT_TRUE(
      client.RequestAPI(Built(std::make_shared<mallowfen::protocol::getMstNotice>()), Record(a)));
  ASSERT_TRUE(
      client.RequestAPI(Built(std::make_shared<mallowfen::protocol::timeProc>()), Record(b)));
  ASSERT_TRUE(client.RequestAPI(Built(std::make_shared<mallowfen::protocol::getPresentBoxInfo>()),
                                Record(c)));

  ASSERT_TRUE(frames().StepUntil([&] { return c.calls > 0; }, 60));
  EXPECT_EQ(SentCommands(),
            (std::vector<std::string>{"getMstNotice", "timeProc", "getPresentBoxInfo"}));
  // The hook notes the running exchanges as each request begins; 0 for all three means none
  // overlapped.
  for (const auto& s : sent())
    EXPECT_EQ(s.runningAtStart, 0u) << s.url;
  EXPECT_LT(sent()[0].frame, sent()[1].frame);
  EXPECT_LT(sent()[1].frame, sent()[2].frame);
  EXPECT_EQ(sent()[0].url, "https://" + client.serverURL + "/getMstNotice.vkx");
  for (Outcome* o : {&a, &b, &c}) {
    EXPECT_EQ(o->calls, 1);
    EXPECT_EQ(o->result, ClientBase::SUCCESS);
  }
  frames().Step(10);
  EXPECT_EQ(a.calls + b.calls + c.calls, 3);
}

TEST_F(ClientBaseTest, CallbackGetsTheQueuedMessageOnceEvenWithTheRealWorkerPool) {
  Client& client = MakeClient(/*inlineWorker=*/false);
  frames().Step();
  auto message = Built(std::make_shared<mallowfen::protocol::getMstNotice>());
  Outcome out;
  ASSERT_TRUE(client.RequestAPI(message, Record(out)));
  ASSERT_TRUE(frames().StepUntil([&] { return out.calls > 0; }, 600));
  frames().Step(5);
  EXPECT_EQ(out.calls, 1);
  EXPECT_EQ(out.protocol, message);
  EXPECT_EQ(out.result, ClientBase::SUCCESS);
  // A message not parsed yet holds -1; the reply {} names no resultType and counts as 0.
  EXPECT_EQ(message->resultType, 0);
}

TEST_F(ClientBaseTest, RedirectGivesRedirectAndTheNextRequestGoesToTheNewAddress) {
  Client& client = MakeClient();
  frames().Step();
  // resultType 1 with code 4 and a serverIp is a redirect. The address may carry a path, here
  // /other, which goes before the command.
  ScriptReply(R"({"resultType":1,"resultCode":4,"serverIp":"127.0.0.1:9/other"})");
  Outcome first, second;
  client.RequestAPI(Built(std::make_shared<mallowfen::protocol::getMstNotice>()), Record(first));
  ASSERT_TRUE(frames().StepUntil([&] { return first.calls > 0; }, 60));
  EXPECT_EQ(first.result, ClientBase::REDIRECT);
  EXPECT_EQ(client.serverURL, "127.0.0.1:9/other");

  client.RequestAPI(Built(std::make_shared<mallowfen::protocol::getMstNotice>()), Record(second));
  ASSERT_TRUE(frames().StepUntil([&] { return second.calls > 0; }, 60));
  // Two in all: the redirected request wasn't sent again by the Client.
  ASSERT_EQ(sent().size(), 2u);
  EXPECT_EQ(sent()[1].url, "https://127.0.0.1:9/other/getMstNotice.vkx");
}

TEST_F(ClientBaseTest, TransportOutcomesReachTheCallerAsResultTypes) {
  struct Case {
    const char* what;
    platform::HttpFault fault;
    Result expected;
  };
  // The cases share one Client, so a later case also shows that the failure before it left the
  // queue working. A time-out ends as WWW_FAILED along with lost connections; WWW_TIMEOUT is what
  // an outcome without a case of its own gives. A body that arrives but can't be decoded,
  // decrypted or parsed gives API_FIALED, as does a server's refusal.
  const std::vector<Case> cases = {
      {"HTTP 500", Fault(HttpOutcome::HttpError, 500, "server broke"), ClientBase::WWW_FAILED},
      {"connection error or time-out", Fault(HttpOutcome::ConnectionError), ClientBase::WWW_FAILED},
      {"receive failure", Fault(HttpOutcome::DataError, 200), ClientBase::WWW_FAILED},
      {"no known outcome", Fault(HttpOutcome::Aborted), ClientBase::WWW_TIMEOUT},
      {"body not Base64",
       {HttpOutcome::Done, 200, "%%% not base64 %%%", ""},
       ClientBase::API_FIALED},
      {"wrong key",
       {HttpOutcome::Done, 200,
        mallowfen::RijndaelCrypt::EncryptText("AnotherPassPhrase0123456789abcdefg", "{}").value(),
        ""},
       ClientBase::API_FIALED},
      {"not JSON", Reply("not json at all"), ClientBase::API_FIALED},
      {"server failure", Reply(R"({"resultType":1,"resultCode":5})"), ClientBase::API_FIALED},
      {"empty object", Reply("{}"), ClientBase::SUCCESS},
  };
  Client& client = MakeClient();
  frames().Step();
  for (const Case& c : cases) {
    Script(c.fault);
    auto message = Built(std::make_shared<mallowfen::protocol::getMstNotice>());
    Outcome out;
    client.RequestAPI(message, Record(out));
    ASSERT_TRUE(frames().StepUntil([&] { return out.calls > 0; }, 60)) << c.what;
    frames().Step(2);
    EXPECT_EQ(out.calls, 1) << c.what;
    EXPECT_EQ(out.result, c.expected) << c.what;
  }
}

TEST_F(ClientBaseTest, TransportFailureLeavesTheResultFieldsUnset) {
  Client& client = MakeClient();
  frames().Step();
  Script(Fault(HttpOutcome::Aborted));
  auto message = Built(std::make_shared<mallowfen::protocol::getMstNotice>());
  Outcome out;
  client.RequestAPI(message, Record(out));
  ASSERT_TRUE(frames().StepUntil([&] { return out.calls > 0; }, 60));
  EXPECT_EQ(message->resultType, -1);
  EXPECT_EQ(message->resultCode, -1);
}

TEST_F(ClientBaseTest, RequestBeforeCreationReturnsFalseAndNeverCallsBack) {
  Client& client = MakeClient(true, /*active=*/false);
  Outcome out;
  // The inactive node keeps the Client from being created. The refused request isn't queued for
  // later either, which the 30 frames confirm.
  EXPECT_FALSE(
      client.RequestAPI(Built(std::make_shared<mallowfen::protocol::getMstNotice>()), Record(out)));
  frames().Step(30);
  EXPECT_EQ(out.calls, 0);
  EXPECT_TRUE(sent().empty());
}

TEST_F(ClientBaseTest, NoPassPhraseFailsAtOnceWithoutSending) {
  Client& client = MakeClient();
  support::UseApiPassPhrase("");
  frames().Step();
  Outcome out;
  client.RequestAPI(Built(std::make_shared<mallowfen::protocol::getMstNotice>()), Record(out));
  // One frame is enough, as the request fails before an exchange starts; the caller still gets its
  // one callback.
  frames().Step();
  EXPECT_EQ(out.calls, 1);
  EXPECT_EQ(out.result, ClientBase::WWW_FAILED);
  EXPECT_TRUE(sent().empty());
}

TEST_F(ClientBaseTest, WorkerThatCannotStartGivesApiFailed) {
  Client& client = MakeClient();
  // Replaces the inline starter that MakeClient set. The exchange itself succeeds, so the result
  // is API_FIALED and not WWW_FAILED.
  client.SetWorkerStarter([](std::function<void()>) { return false; });
  frames().Step();
  Outcome out;
  client.RequestAPI(Built(std::make_shared<mallowfen::protocol::getMstNotice>()), Record(out));
  ASSERT_TRUE(frames().StepUntil([&] { return out.calls > 0; }, 60));
  EXPECT_EQ(out.result, ClientBase::API_FIALED);
}

TEST_F(ClientBaseTest, KeepAliveEveryThirtySecondsWhileLoggedInAndIdle) {
  LogIn();
  MakeClient();
  frames().Step();  // creation: the timer starts expired
  // Keep-alives fall at about 0, 30, 60 and 90 s; the fifth would be due at 120 s.
  frames().StepSeconds(95.0f);
  std::vector<int> at;
  for (const auto& s : sent())
    at.push_back(s.frame);
  ASSERT_EQ(SentCommands(),
            (std::vector<std::string>{"timeProc", "timeProc", "timeProc", "timeProc"}));
  // The first goes out at once, each later one 30 s (1800 frames) after the previous was queued.
  for (std::size_t i = 1; i < at.size(); ++i)
    EXPECT_NEAR(at[i] - at[i - 1], 1800, 2);
}

TEST_F(ClientBaseTest, AnyQueuedRequestPostponesTheKeepAlive) {
  LogIn();
  Client& client = MakeClient();
  frames().Step(2);
  ASSERT_EQ(sent().size(), 1u);  // the first keep-alive
  const int start = sent()[0].frame;
  frames().StepSeconds(20.0f);
  Outcome out;
  client.RequestAPI(Built(std::make_shared<mallowfen::protocol::getMstNotice>()), Record(out));
  // The request at 20 s restarted the 30 s wait, so the keep-alive moves from 30 s to 50 s: none
  // yet at 45 s, one by 55 s.
  frames().StepSeconds(25.0f);  // 45 s after the first keep-alive
  ASSERT_EQ(SentCommands(), (std::vector<std::string>{"timeProc", "getMstNotice"}));
  frames().StepSeconds(10.0f);
  ASSERT_EQ(SentCommands(), (std::vector<std::string>{"timeProc", "getMstNotice", "timeProc"}));
  EXPECT_NEAR(sent()[2].frame - start, 1200 + 1800, 3);
}

TEST_F(ClientBaseTest, NoKeepAliveWhileLoggedOut) {
  MakeClient();
  frames().StepSeconds(95.0f);
  EXPECT_TRUE(sent().empty());
}

TEST_F(ClientBaseTest, KeepAliveAnsweredWith302OpensTheDialogOtherFailuresShowNothing) {
  RecordingDialog dialog;
  ApiErrorDialogService::Register(&dialog);
  LogIn();
  // Three keep-alives in turn: a server failure that even brings a dialogMsg, an HTTP 500, then
  // the 302. Only the last may open the dialog, though its resultType is 0.
  ScriptReply(R"({"resultType":1,"resultCode":5,"dialogMsg":"maintenance"})");
  Script(Fault(HttpOutcome::HttpError, 500));
  ScriptReply(R"({"resultType":0,"resultCode":302})");
  Client& client = MakeClient();
  client.TimeprocSec = 1.0f;
  frames().StepUntil([&] { return sent().size() >= 3; }, 600);
  frames().Step(5);
  // dialog is a local, so it is taken out before the first ASSERT, which would leave the test
  // early on failure.
  ApiErrorDialogService::Register(nullptr);
  ASSERT_EQ(dialog.shown.size(), 1u);
  EXPECT_EQ(dialog.shown[0].result, ClientBase::API_FIALED);
  EXPECT_EQ(dialog.shown[0].resultCode, 302);
  EXPECT_FALSE(dialog.shown[0].topmost);
  // The account was wiped before the dialog: no more keep-alives.
  EXPECT_FALSE(client.IsLogin());
  const std::size_t count = sent().size();
  frames().StepSeconds(5.0f);
  EXPECT_EQ(sent().size(), count);
}

TEST_F(ClientBaseTest, KeepAlive302WithoutADialogServiceIsHarmless) {
  LogIn();
  // No resultType here: the code 302 alone ends the login.
  ScriptReply(R"({"resultCode":302})");
  Client& client = MakeClient();
  frames().StepUntil([&] { return !client.IsLogin(); }, 60);
  frames().Step(3);
  EXPECT_FALSE(client.IsLogin());
}

TEST_F(ClientBaseTest, IsLoginNeedsDeviceKeyUserIdAndToken) {
  Client& client = MakeClient();
  GameData& gd = GameData::Instance();
  LogIn();
  EXPECT_TRUE(client.IsLogin());
  gd.token = "1234";
  EXPECT_FALSE(client.IsLogin());
  // LogIn restores all the fields, so that only one is bad at each check. The refused token and
  // device key are not empty: being set isn't enough.
  LogIn();
  gd.userId = 0;
  EXPECT_FALSE(client.IsLogin());
  LogIn();
  gd.deviceKey = "abcd";
  EXPECT_FALSE(client.IsLogin());
}

TEST_F(ClientBaseTest, ACallbackThatThrowsDoesNotStopThePipeline) {
  Client& client = MakeClient();
  frames().Step();
  Outcome after;
  client.RequestAPI(
      Built(std::make_shared<mallowfen::protocol::getMstNotice>()),
      [](Result, ClientBase::ProtocolPtr) { throw std::runtime_error("screen bug"); });
  // Queued before the first reply, so it is waiting when the callback throws.
  client.RequestAPI(Built(std::make_shared<mallowfen::protocol::getMstNotice>()), Record(after));
  ::testing::internal::CaptureStderr();
  // Kept in a variable so the capture is ended before an ASSERT can leave the test.
  const bool reached = frames().StepUntil([&] { return after.calls > 0; }, 60);
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(reached);
  EXPECT_EQ(after.result, ClientBase::SUCCESS);
  // Logged with the command and the exception's text, as a throwing hook is.
  EXPECT_NE(log.find("exception in the reply callback of getMstNotice: screen bug"),
            std::string::npos)
      << log;
  const int frame = engine::Time::frameCount();
  frames().Step();
  EXPECT_EQ(engine::Time::frameCount(), frame + 1);
}

}  // namespace
