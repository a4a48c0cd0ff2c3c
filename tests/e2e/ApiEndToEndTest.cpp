// The API client against the reference server on loopback: the real
// pipeline, cipher, HTTPS and facade, the server in its own process.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "api/Client.h"
#include "api/Protocol.h"
#include "api/protocol/beginSingleGame.h"
#include "api/protocol/createDeviceKey.h"
#include "api/protocol/login.h"
#include "data/GameDataFixture.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "data/master/MstIdolMember.h"
#include "e2e/GameAgainstRefServer.h"
#include "e2e/RefServerProcess.h"
#include "engine/scene/App.h"
#include "engine/scene/FrameDriver.h"
#include "engine/scene/MainThread.h"
#include "engine/scene/SceneManager.h"
#include "foundation/RijndaelCrypt.h"
#include "foundation/Utility.h"

namespace {

using nlohmann::json;
using Result = ClientBase::RESULTTYPE;

// Runs a live Client component frame by frame against a server process started for each test, then
// checks both what the callback received and what the server logged. SetUp starts the server,
// builds the HTTP object from its settings and then creates the app with the client in its scene.
// Tests script a server fault or swallow a reply first, send one facade method through Call, and
// read server_.Requests afterwards. The last tests leave the in-process client idle and run a
// command-line program against the same server.
struct Outcome {
  // Stays -1, with a null protocol, when the call was not queued or no callback came in time.
  int result = -1;
  ClientBase::ProtocolPtr protocol;
  template <class M>
  M& As() {
    // Unchecked cast: M has to be the protocol class of the command that was called, and protocol
    // must not be null.
    return static_cast<M&>(*protocol);
  }
};

// The client can be torn down and rebuilt while server_ and http_ live on, so the server's request
// log runs on across a RestartClient.
class ApiEndToEndTest : public GameDataFixture {
 protected:
  void SetUp() override {
#ifndef REFSERVER_PATH
    // GoogleTest still runs TearDown after a skip, so StopClient has to work with nothing started;
    // it just resets empty pointers.
    GTEST_SKIP() << "refserver is not built";
#else
    GameDataFixture::SetUp();
    std::string error;
    // A failed start leaves SetUp here and the test body does not run, so no test meets a null
    // client_.
    ASSERT_TRUE(server_.Start(REFSERVER_PATH, root() / "server", &error)) << error;
    // Has to precede StartClient: it installs the server's settings, empties the master tables and
    // makes the HTTP object that the client is given.
    http_ = e2e::UseGameServer(server_, dataDir());
    StartClient();
#endif
  }

  void TearDown() override {
    // The client goes down before the server it talks to, the reverse of SetUp.
    StopClient();
    server_.Stop();
    GameDataFixture::TearDown();
  }

  // The app comes first because the frame driver is built on it and the client is added to a scene
  // root. One frame then passes before a test makes its first call.
  void StartClient() {
    app_ = std::make_unique<engine::App>(engine::AppOptions{});
    frames_ = std::make_unique<engine::FrameDriver>(*app_);
    client_ = &engine::SceneManager::CreateRoot("Client").AddComponent<Client>();
    // A borrowed pointer: http_ keeps ownership and serves the next client too after a restart.
    client_->SetHttp(http_.get());
    frames_->Step();
  }
  void StopClient() {
    // Cleared before the app that holds the component goes away. The hook of LoseRepliesOf tests
    // this pointer, so it must not be left dangling. The frame driver then goes before the app it
    // refers to.
    client_ = nullptr;
    frames_.reset();
    app_.reset();
  }
  // Quits and starts the client again on the same data folder.
  void RestartClient() {
    StopClient();
    Restart();
    // Emptying the tables in memory first means that whatever they hold after Load came from disk.
    MasterData::Instance()->Clear();
    MasterData::Instance()->Load();
    StartClient();
  }

  // Calls the facade and runs frames until the callback.
  template <class Fn>
  Outcome Call(Fn&& call) {
    // The callback fills these locals by reference while the loop below runs frames on the same
    // stack.
    Outcome out;
    bool done = false;
    bool queued = call(*client_, [&](Result r, ClientBase::ProtocolPtr p) {
      out.result = r;
      out.protocol = std::move(p);
      done = true;
    });
    // EXPECT with an explicit return, since ASSERT macros work only in functions returning void.
    // Without the return, a call that was refused would wait out the whole deadline for a
    // callback.
    EXPECT_TRUE(queued);
    if (!queued) return out;
    // Measured in real time, not frames, and longer than the game's 10 s request limit, so a
    // client that gives up by itself is seen as a result and not as a missing callback.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done && std::chrono::steady_clock::now() < deadline) {
      frames_->Step();
      // Gives the transfers up to 2 ms between frames instead of spinning through frames at full
      // speed.
      http_->Wait(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(done) << "no callback";
    return out;
  }

  // Device key, user and login (without the master downloads).
  std::shared_ptr<mallowfen::protocol::login> SignUpAndLogIn() {
    // The order matters: the user is created under the device key, and the login needs the user.
    // Failures are recorded without stopping, as this function returns a value.
    EXPECT_EQ(Call([](Client& c, auto cb) { return c.CreateDeviceKey(cb); }).result,
              ClientBase::SUCCESS);
    EXPECT_EQ(Call([](Client& c, auto cb) { return c.CreateUser("テスト", 0, cb); }).result,
              ClientBase::SUCCESS);
    Outcome login = Call([](Client& c, auto cb) {
      // The value left here is not looked at; the callback's result decides.
      int error = 0;
      return c.Login(error, cb);
    });
    EXPECT_EQ(login.result, ClientBase::SUCCESS);
    return std::static_pointer_cast<mallowfen::protocol::login>(login.protocol);
  }

  // Makes the next `count` requests of a command reach the server while the
  // client learns nothing of the reply: the exchange ends with no known
  // outcome (WWW_TIMEOUT), as after a dropped connection.
  void LoseRepliesOf(const std::string& command, int count) {
    lost_ = count;
    // The hook stays installed once the count is used up and then lets requests through by
    // returning nullopt. A later LoseRepliesOf replaces it.
    http_->SetFaultHook([this, command](
                            std::string_view,
                            std::string_view url) -> std::optional<platform::HttpFault> {
      // The slash and the extension pin the whole command name, so a command whose name merely
      // ends the same way does not match. The client must have a current request, because the body
      // is rebuilt from it.
      if (lost_ <= 0 || url.find("/" + command + ".vkx") == std::string_view::npos || !client_ ||
          !client_->currentAPI)
        return std::nullopt;
      --lost_;
      // The hook is not using the body the client built, so it encrypts the same request JSON
      // again under the client's key for the server to read.
      std::string body =
          mallowfen::RijndaelCrypt::EncryptText(
              client_->PassKey(), client_->currentAPI->protocol->joRequest->ToString())
              .value_or("");
      // Sent from the test itself, so the server really carries out the command and logs it,
      // although the client's own exchange is about to fail.
      std::string reply =
          server_.Exchange("POST", std::string(url), body, {{"content-type", "application/json"}});
      // Kept in plain text, so a test can compare what the client missed with what a retry brings.
      lostReplies_.push_back(mallowfen::RijndaelCrypt::DecryptText(client_->PassKey(), reply));
      return platform::HttpFault{platform::HttpOutcome::Aborted, -1, "", "reply lost"};
    });
  }

  e2e::RefServerProcess server_;
  std::unique_ptr<platform::Http> http_;
  std::unique_ptr<engine::App> app_;
  std::unique_ptr<engine::FrameDriver> frames_;
  // Not owned: the component belongs to its scene root and goes with the app.
  Client* client_ = nullptr;
  // Replies still to be swallowed; the hook counts it down across calls.
  int lost_ = 0;
  // Not cleared between uses of LoseRepliesOf, so replies stay in the order they were lost.
  std::vector<std::string> lostReplies_;
};

TEST_F(ApiEndToEndTest, LoginChainDownloadsTheMasterDataAndARestartLoadsItFromDisk) {
  Outcome key = Call([](Client& c, auto cb) { return c.CreateDeviceKey(cb); });
  ASSERT_EQ(key.result, ClientBase::SUCCESS);
  EXPECT_TRUE(GameData::Instance().checkDeviceKey());
  ASSERT_EQ(Call([](Client& c, auto cb) { return c.CreateUser("テスト", 0, cb); }).result,
            ClientBase::SUCCESS);
  EXPECT_GT(GameData::Instance().userId, 0);
  // Creating a user does not log the client in; that takes the separate Login below.
  EXPECT_FALSE(client_->IsLogin());

  Outcome login = Call([](Client& c, auto cb) {
    int error = 0;
    return c.Login(error, cb);
  });
  ASSERT_EQ(login.result, ClientBase::SUCCESS);
  EXPECT_TRUE(client_->IsLogin());
  auto groups = login.As<mallowfen::protocol::login>().masterGroupIdList;
  ASSERT_TRUE(groups);
  ASSERT_FALSE(groups->empty());
  // Each download finishes before the next is queued, which is why the server's log can be
  // compared with the list index by index.
  for (int group : *groups) {
    Outcome master =
        Call([group](Client& c, auto cb) { return c.GetMasterData(group, nullptr, cb); });
    ASSERT_EQ(master.result, ClientBase::SUCCESS) << group;
  }
  const std::size_t cards = MasterData::Instance()->mstIdolCardList->size();
  const std::size_t members = MasterData::Instance()->mstIdolMemberList->size();
  // Without these checks, the comparison after the restart would also hold for two empty tables.
  ASSERT_GT(cards, 0u);
  ASSERT_GT(members, 0u);
  // Waiting is needed before the restart: a client started on half-written files could be told to
  // download the groups again.
  MasterData::Instance()->Save();
  MasterData::Instance()->WaitForSave();
  frames_->Step(2);  // the version list is written on the main thread

  // The server saw the player's name escaped and the groups' requests in order.
  auto users = server_.Requests("createUser");
  ASSERT_EQ(users.size(), 1u);
  // Looks at the raw request text because parsing it would turn the escapes back into characters
  // and hide the difference.
  EXPECT_NE(users[0].value("text", "").find(R"("playerName":"\u30C6\u30B9\u30C8")"),
            std::string::npos);
  auto downloads = server_.Requests("getMasterData");
  ASSERT_EQ(downloads.size(), groups->size());
  for (std::size_t i = 0; i < groups->size(); ++i)
    EXPECT_EQ(downloads[i]["request"].value("groupId", -1), (*groups)[i]);

  RestartClient();
  EXPECT_FALSE(client_->IsLogin());  // the token is never stored
  EXPECT_EQ(MasterData::Instance()->mstIdolCardList->size(), cards);
  EXPECT_EQ(MasterData::Instance()->mstIdolMemberList->size(), members);
  Outcome again = Call([](Client& c, auto cb) {
    int error = 0;
    return c.Login(error, cb);
  });
  ASSERT_EQ(again.result, ClientBase::SUCCESS);
  auto none = again.As<mallowfen::protocol::login>().masterGroupIdList;
  // A missing list and an empty one both mean that no group needs downloading.
  EXPECT_TRUE(!none || none->empty());
  auto logins = server_.Requests("login");
  // Two, because the server kept running through the restart. The second login carries the table
  // versions read from disk, which is what makes its group list empty.
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_FALSE(logins[1]["request"]["masterVerList"].empty());
}

TEST_F(ApiEndToEndTest, OfflineMatchIsRetriedAfterLostRepliesWithTheSameTransaction) {
  SignUpAndLogIn();
  // With two replies lost, attempts 0 and 1 time out and attempt 2 gets through, giving the three
  // results expected below.
  LoseRepliesOf("beginSingleGame", 2);
  std::vector<int> results;
  Outcome begin;
  for (int attempt = 0; attempt <= 5; ++attempt) {
    begin = Call([attempt](Client& c, auto cb) {
      // The retry flag is false on attempt 0 and true from attempt 1 on.
      return c.BeginSingleGame(1, 0, 0, 0, 1, attempt > 0, cb);
    });
    results.push_back(begin.result);
    // Only an unknown outcome is tried again; a success or a definite failure ends the loop.
    if (begin.result != ClientBase::WWW_TIMEOUT) break;
  }
  EXPECT_EQ(results, (std::vector<int>{ClientBase::WWW_TIMEOUT, ClientBase::WWW_TIMEOUT,
                                       ClientBase::SUCCESS}));
  ASSERT_EQ(begin.result, ClientBase::SUCCESS);
  auto& game = begin.As<mallowfen::protocol::beginSingleGame>();
  ASSERT_EQ(lostReplies_.size(), 2u);
  // The id comes from the first reply the client never saw. Finding it again in the third reply
  // shows that the retries joined the same match instead of opening another. The default of -1
  // makes a missing id fail the check.
  const int64_t tx = json::parse(lostReplies_[0]).value("gameTransactionId", int64_t{-1});
  EXPECT_GT(tx, 0);
  EXPECT_EQ(game.gameTransactionId, tx);
  ASSERT_TRUE(game.memberInfoList);
  EXPECT_EQ(game.memberInfoList->size(), 4u);
  auto begins = server_.Requests("beginSingleGame");
  ASSERT_EQ(begins.size(), 3u);
  // The defaults are the opposite of what is expected, so a request without the key fails too.
  EXPECT_FALSE(begins[0]["request"].value("isRetry", true));
  EXPECT_TRUE(begins[1]["request"].value("isRetry", false));
  EXPECT_TRUE(begins[2]["request"].value("isRetry", false));

  mallowfen::daifugo::EndSingleGameParam param;
  // Ranks run from 1 to 4, one for each of the four members in the reply.
  for (int seat = 0; seat < 4; ++seat)
    param.AddSeatRanking(seat + 1, false);
  param.kaidanCnt = 2;
  // Counts afresh: attempt 0 is lost and attempt 1 succeeds.
  LoseRepliesOf("endSingleGame", 1);
  Outcome end;
  results.clear();
  for (int attempt = 0; attempt <= 4; ++attempt) {
    end = Call(
        [&, attempt](Client& c, auto cb) { return c.EndSingleGame(tx, attempt > 0, &param, cb); });
    results.push_back(end.result);
    if (end.result != ClientBase::WWW_TIMEOUT) break;
  }
  EXPECT_EQ(results, (std::vector<int>{ClientBase::WWW_TIMEOUT, ClientBase::SUCCESS}));
  // Guards the dereferences below, since protocol is null if no callback came.
  ASSERT_TRUE(end.protocol && end.protocol->joResult);
  EXPECT_EQ(end.protocol->resultType, 0);
  auto ends = server_.Requests("endSingleGame");
  ASSERT_EQ(ends.size(), 2u);
  for (const auto& e : ends)
    EXPECT_EQ(e["request"].value("gameTransactionId", int64_t{-1}), tx);
  EXPECT_TRUE(ends[1]["request"].value("isRetry", false));
}

TEST_F(ApiEndToEndTest, ServerFaultsReachTheCallerAsResultTypes) {
  SignUpAndLogIn();
  struct Case {
    const char* what;
    // Nested braces whose inner lists start with a string become a JSON object in nlohmann::json,
    // so each script is a set of named settings.
    json script;
    Result expected;
  };
  // An HTTP error status gives WWW_FAILED, while a reply that arrives but cannot be decoded, or is
  // not exactly one object, gives API_FIALED. Spaces around a single object are accepted. The
  // maintenance reply is well formed and fails on its resultType of 1.
  const std::vector<Case> cases = {
      {"HTTP 500", {{"fault", "http500"}}, ClientBase::WWW_FAILED},
      {"body not Base64", {{"fault", "badBase64"}}, ClientBase::API_FIALED},
      {"wrong key", {{"fault", "wrongKey"}}, ClientBase::API_FIALED},
      // Under the cipher, a text that is not one whole object.
      {"cut short", {{"fault", "raw"}, {"body", R"({"resultType":0,"r)"}}, ClientBase::API_FIALED},
      {"open arrays", {{"fault", "raw"}, {"body", "[[[[[[[["}}, ClientBase::API_FIALED},
      {"empty array", {{"fault", "raw"}, {"body", "[]"}}, ClientBase::API_FIALED},
      {"a string", {{"fault", "raw"}, {"body", R"("resultType")"}}, ClientBase::API_FIALED},
      {"two objects",
       {{"fault", "raw"}, {"body", R"({"resultType":0}{"resultType":0})"}},
       ClientBase::API_FIALED},
      {"one whole object",
       {{"fault", "raw"}, {"body", R"( {"resultType":0} )"}},
       ClientBase::SUCCESS},
      {"maintenance",
       {{"reply",
         {{"resultType", 1},
          {"resultCode", 5},
          {"nextSceneType", 3},
          {"dialogMsg", "メンテナンス中"}}},
        {"replace", true}},
       ClientBase::API_FIALED},
  };
  for (const Case& c : cases) {
    server_.Script("getMstNotice", c.script);
    Outcome out = Call([](Client& cl, auto cb) { return cl.GetMstNotice(cb); });
    EXPECT_EQ(out.result, c.expected) << c.what;
  }
  // No script is set for this call: the last one was used up by its own request, and nine failed
  // exchanges have left the client able to send.
  Outcome ok = Call([](Client& cl, auto cb) { return cl.GetMstNotice(cb); });
  EXPECT_EQ(ok.result, ClientBase::SUCCESS);
}

// A request is a spend (hearts, purchases): when the server drops the
// connection after reading it, the caller sees the failure and the server saw
// it once; nothing sends it again behind the caller's back.
TEST_F(ApiEndToEndTest, DroppedConnectionIsNeverResentBehindTheCaller) {
  SignUpAndLogIn();
  for (int i = 0; i < 2; ++i) {  // the first call leaves a connection that could be reused
    Outcome ok = Call([](Client& cl, auto cb) { return cl.GetMstNotice(cb); });
    ASSERT_EQ(ok.result, ClientBase::SUCCESS);
  }
  // The two warm-up calls make this 2, so one dropped request gives 3; a hidden resend would give
  // 4.
  const std::size_t before = server_.Requests("getMstNotice").size();
  server_.Script("getMstNotice", {{"fault", "reset"}});
  Outcome out = Call([](Client& cl, auto cb) { return cl.GetMstNotice(cb); });
  EXPECT_EQ(out.result, ClientBase::WWW_FAILED);
  EXPECT_EQ(server_.Requests("getMstNotice").size(), before + 1);
}

TEST_F(ApiEndToEndTest, ExchangePastItsTimeLimitGivesWwwFailed) {
  SignUpAndLogIn();
  client_->TimeoutSec = 1.0f;  // the game's 10 s, shortened for the test
  server_.Script("getMstNotice", {{"fault", "delay"}, {"delayMs", 3000}});
  // The server does answer, after 3 s: a failure shows the client gave up at its
  // own limit rather than waiting for the late reply.
  Outcome out = Call([](Client& c, auto cb) { return c.GetMstNotice(cb); });
  EXPECT_EQ(out.result, ClientBase::WWW_FAILED);
  // The callback hands over the protocol on this failure too, with -1 as its code.
  EXPECT_EQ(out.protocol->resultCode, -1);
}

TEST_F(ApiEndToEndTest, RedirectMovesEveryLaterRequestToTheNewAddress) {
  SignUpAndLogIn();
  // The same server under a path prefix, so no second server is needed to see where requests go.
  const std::string moved = "127.0.0.1:" + std::to_string(server_.apiPort()) + "/moved";
  server_.Script(
      "getMstNotice",
      {{"reply", {{"resultType", 1}, {"resultCode", 4}, {"serverIp", moved}}}, {"replace", true}});
  // The caller gets REDIRECT as the result and has to call again: the log below holds two
  // requests, not three.
  EXPECT_EQ(Call([](Client& c, auto cb) { return c.GetMstNotice(cb); }).result,
            ClientBase::REDIRECT);
  EXPECT_EQ(client_->serverURL, moved);
  EXPECT_EQ(Call([](Client& c, auto cb) { return c.GetMstNotice(cb); }).result,
            ClientBase::SUCCESS);
  auto notices = server_.Requests("getMstNotice");
  ASSERT_EQ(notices.size(), 2u);
  // The prefix in the logged path shows that the second request was built from the new address.
  EXPECT_EQ(notices[1].value("path", ""), "/moved/getMstNotice.vkx");
}

#ifdef APICALL_PATH
TEST_F(ApiEndToEndTest, ApicallLogsInOncePrintsTheReplyAndFailsOnAnythingButSuccess) {
  // All runs in this test share one data folder, so later processes start from what earlier ones
  // stored.
  const std::string dir = (root() / "apicall").string();
  const std::string op = server_.operatorFile().string();
  auto first = e2e::RunProcess(
      {APICALL_PATH, "--operator", op, "--data-dir", dir, "--login", "GetMstNotice"});
  ASSERT_EQ(first.exitCode, 0) << first.out;
  // With exceptions turned off, text that is not JSON gives a discarded value, so the test can
  // report the output instead of throwing.
  json line = json::parse(first.out, nullptr, false);
  ASSERT_FALSE(line.is_discarded()) << first.out;
  EXPECT_EQ(line.value("result", ""), "SUCCESS");
  EXPECT_EQ(line.value("resultCode", -1), 0);
  EXPECT_TRUE(line["reply"].contains("mstNoticeList"));

  // A second process finds the account and the tables on disk.
  auto second =
      e2e::RunProcess({APICALL_PATH, "--operator", op, "--data-dir", dir, "--login", "login"});
  ASSERT_EQ(second.exitCode, 0) << second.out;
  json relogin = json::parse(second.out, nullptr, false);
  EXPECT_FALSE(relogin["reply"].contains("masterGroupIdList")) << second.out;
  EXPECT_EQ(server_.Requests("createUser").size(), 1u);

  auto args = e2e::RunProcess({APICALL_PATH, "--operator", op, "--data-dir", dir, "--login",
                               "BeginSingleGame", R"({"heartCnt":1,"cardDeckId":1})"});
  ASSERT_EQ(args.exitCode, 0) << args.out;
  auto begins = server_.Requests("beginSingleGame");
  // The log holds command names as sent, in lower camel case, while the program takes the facade's
  // method names.
  ASSERT_EQ(begins.size(), 1u);
  EXPECT_EQ(begins[0]["request"].value("heartCnt", 0), 1);

  // Without --login a stored account logs in as the game does, then sends.
  const std::size_t logins = server_.Requests("login").size();
  auto gated = e2e::RunProcess({APICALL_PATH, "--operator", op, "--data-dir", dir, "GetMstNotice"});
  EXPECT_EQ(gated.exitCode, 0) << gated.out;
  EXPECT_EQ(json::parse(gated.out, nullptr, false).value("result", ""), "SUCCESS") << gated.out;
  // One more login although the option was left out, and still a single createUser: the stored
  // account is used again.
  EXPECT_EQ(server_.Requests("login").size(), logins + 1);
  EXPECT_EQ(server_.Requests("createUser").size(), 1u);
  // Only the notice request is scripted to fail, so the login before it still works and the exit
  // code reflects the command itself.
  server_.Script("getMstNotice", {{"fault", "http500"}});
  auto failed = e2e::RunProcess(
      {APICALL_PATH, "--operator", op, "--data-dir", dir, "--login", "GetMstNotice"});
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_EQ(json::parse(failed.out, nullptr, false).value("result", ""), "WWW_FAILED");
}

// Texts beyond ASCII come out as they are, and a failed exchange says
// whether the server was there at all.
TEST_F(ApiEndToEndTest, ApicallPrintsUtf8AndSaysWhyTheServerGaveNoAnswer) {
  const std::string dir = (root() / "apicall-utf8").string();
  const std::string op = server_.operatorFile().string();
  auto renamed = e2e::RunProcess({APICALL_PATH, "--operator", op, "--data-dir", dir, "--login",
                                  "ChangeName", R"({"playerName":"さくら"})"});
  ASSERT_EQ(renamed.exitCode, 0) << renamed.out;
  EXPECT_NE(renamed.out.find("さくら"), std::string::npos) << renamed.out;
  // The name must appear as plain UTF-8; an escaped form would parse to the same value and pass
  // the check below.
  EXPECT_EQ(renamed.out.find("\\u"), std::string::npos) << renamed.out;
  EXPECT_EQ(json::parse(renamed.out, nullptr, false)["reply"]["userData"].value("playerName", ""),
            "さくら")
      << renamed.out;

  // The same operator file with a port nothing listens on.
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The zeroed address asks for port 0, so the system picks a free port, and getsockname reads
  // back which one it was.
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
  const int closedPort = ntohs(addr.sin_port);
  close(probe);  // bound, never listened on: connections are refused
  json config = json::parse(std::ifstream(op));
  config["apiHost"] = "127.0.0.1:" + std::to_string(closedPort);
  const std::string deadOp = (root() / "dead-operator.json").string();
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the program reads it.
  std::ofstream(deadOp) << config.dump();
  auto failed = e2e::RunProcess(
      {APICALL_PATH, "--operator", deadOp, "--data-dir", dir, "--login", "GetMstNotice"});
  EXPECT_EQ(failed.exitCode, 1);
  json line = json::parse(failed.out, nullptr, false);
  EXPECT_EQ(line.value("result", ""), "WWW_FAILED") << failed.out;
  EXPECT_NE(
      line.value("reason", "").find("cannot be reached at 127.0.0.1:" + std::to_string(closedPort)),
      std::string::npos)
      << failed.out;
}

TEST_F(ApiEndToEndTest, ApicallSaysWhyNothingWasSentAndRefusesBadArguments) {
  const std::string dir = (root() / "apicall-empty").string();
  const std::string op = server_.operatorFile().string();
  // Sums the requests of five commands, so one comparison covers sign-up, login and the commands
  // tried here.
  auto sent = [&] {
    std::size_t n = 0;
    for (const char* c :
         {"createDeviceKey", "createUser", "login", "getMstNotice", "beginSingleGame"})
      n += server_.Requests(c).size();
    return n;
  };
  const std::size_t before = sent();

  // A data folder without an account: nothing goes out, and the line says why.
  auto gated = e2e::RunProcess({APICALL_PATH, "--operator", op, "--data-dir", dir, "GetMstNotice"});
  EXPECT_EQ(gated.exitCode, 1);
  json line = json::parse(gated.out, nullptr, false);
  EXPECT_EQ(line.value("result", ""), "NOT_SENT") << gated.out;
  EXPECT_NE(line.value("reason", "").find("no account"), std::string::npos) << gated.out;

  // Arguments that are not one JSON object of the command's keys are a usage
  // error, never sent as an empty object.
  const std::vector<std::string> bad = {R"({heartCnt:1})", R"({"heartCnt":1)", "[1]", "7",
                                        R"({"heartCount":1})"};
  for (const std::string& args : bad) {
    auto refused = e2e::RunProcess(
        {APICALL_PATH, "--operator", op, "--data-dir", dir, "--login", "BeginSingleGame", args});
    // Exit code 2 marks a usage error, apart from the 1 given when a command was not sent or its
    // exchange failed.
    EXPECT_EQ(refused.exitCode, 2) << args;
    EXPECT_EQ(refused.out, "") << args;
  }
  // Although --login was given, not even a sign-up went out, so the arguments are checked before
  // anything is sent.
  EXPECT_EQ(sent(), before);

  // The listing comes from the command table: every facade method with its keys.
  auto list = e2e::RunProcess({APICALL_PATH, "list"});
  EXPECT_EQ(list.exitCode, 0);
  // Two spaces part the name from its keys; a method without keys has the line break right after
  // its name.
  EXPECT_NE(list.out.find("BeginSingleGame  heartCnt coinUpTicketId"), std::string::npos)
      << list.out;
  EXPECT_NE(list.out.find("\n  GetMstNotice\n"), std::string::npos) << list.out;
}
#endif

}  // namespace
