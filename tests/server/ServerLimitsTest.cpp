// What the reference server does with hostile or careless peers: deep
// bodies, idle and half-sent connections, wrongly typed admin bodies, and
// what its request log keeps.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ScriptBook.h"
#include "TestServer.h"

namespace refserver::testing {
namespace {

int Connect(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

httplib::Headers Admin(TestServer& t) {
  return {{"X-Admin-Token", t.server.AdminToken()}};
}

TEST(ServerLimits, ADeeplyNestedBodyIsRefusedAndTheLogStillReads) {
  TestServer t;
  auto cli = t.Client();
  const std::size_t deep = 100000;
  for (const std::string& body :
       {std::string(deep, '[') + std::string(deep, ']'),
        "{\"a\":" + std::string(deep, '[') + "1" + std::string(deep, ']') + "}",
        std::string(deep, '[')}) {
    auto res = cli->Post("/zoz/timeProc.vkx", t.server.ApiCipher().Encrypt(body),
                         "application-daifugo/json");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    auto reply = json::parse(*t.server.ApiCipher().Decrypt(res->body));
    EXPECT_EQ(reply["resultType"], 1);
    EXPECT_EQ(reply["resultCode"], 400);
  }
  auto log = cli->Get("/admin/requests", Admin(t));
  ASSERT_TRUE(log);
  ASSERT_EQ(log->status, 200);
  json list = json::parse(log->body);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_TRUE(list[0]["request"].is_null());
  EXPECT_EQ(list[0]["text"].get<std::string>().size(), 2 * deep);
  auto inProcess = t.server.Script().Requests();
  EXPECT_EQ(inProcess.size(), 3u);
  // Nesting the game does use is parsed as before.
  EXPECT_TRUE(NestingWithin(R"({"a":[{"b":[1,"[[[[\"]"]}]})", 4));
  EXPECT_FALSE(NestingWithin(R"({"a":[{"b":[[1]]}]})", 4));
}

TEST(ServerLimits, IdleAndHalfSentConnectionsDoNotHoldOthersUp) {
  TestServer t;
  std::vector<int> idle;
  for (int i = 0; i < 120; ++i) {  // more than any fixed set of workers the server had
    int fd = Connect(t.server.ApiPort());
    ASSERT_GE(fd, 0);
    idle.push_back(fd);
  }
  int half = Connect(t.server.ApiPort());
  ASSERT_GE(half, 0);
  const char partial[] = {0x16, 0x03, 0x01, 0x02, 0x00, 0x01};  // the start of a TLS hello
  ASSERT_EQ(::send(half, partial, sizeof partial, MSG_NOSIGNAL),
            static_cast<ssize_t>(sizeof partial));

  // Answered while the others hang (the client waits long enough to outlast
  // a server that holds every worker until their read limit).
  Session s = t.NewPlayer();
  EXPECT_EQ(t.Call("timeProc", t.Request(s), nullptr, 60)["resultType"], 0);

  // The half-sent connection is dropped by the server after its read limit.
  pollfd p{half, POLLIN, 0};
  bool closed = false;
  for (int i = 0; i < 600 && !closed; ++i) {
    if (::poll(&p, 1, 100) == 1) {
      char buf[256];
      closed = ::recv(half, buf, sizeof buf, 0) <= 0;
    }
  }
  EXPECT_TRUE(closed);
  ::close(half);
  for (int fd : idle)
    ::close(fd);
}

// A client that finished its TLS handshake and sends its request a moment
// later (held up on a busy phone or machine, well within the game's limit)
// is answered, not dropped as an idle keep-alive connection.
TEST(ServerLimits, ARequestSentAMomentAfterTheHandshakeIsAnswered) {
  TestServer t;
  int fd = Connect(t.server.ApiPort());
  ASSERT_GE(fd, 0);
  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  ASSERT_NE(ctx, nullptr);
  SSL* ssl = SSL_new(ctx);
  SSL_set_fd(ssl, fd);
  ASSERT_EQ(SSL_connect(ssl), 1);
  // Idle past the one second the server used to wait for a request.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  const std::string request =
      "GET /text/no-such-text HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  EXPECT_EQ(SSL_write(ssl, request.data(), static_cast<int>(request.size())),
            static_cast<int>(request.size()));
  std::string reply;
  char buf[512];
  for (int n; (n = SSL_read(ssl, buf, sizeof buf)) > 0;)
    reply.append(buf, static_cast<std::size_t>(n));
  EXPECT_EQ(reply.rfind("HTTP/1.1 ", 0), 0u) << reply;
  SSL_free(ssl);
  SSL_CTX_free(ctx);
  ::close(fd);
}

TEST(ServerLimits, WronglyTypedAdminBodiesGet400WithAReason) {
  TestServer t;
  auto cli = t.Client();
  struct Case {
    const char* route;
    const char* body;
  };
  for (const Case& c :
       {Case{"script", R"({"command":"timeProc","count":"two"})"},
        Case{"script", R"({"command":7})"},
        Case{"script", R"({"command":"timeProc","replace":"yes"})"},
        Case{"fileFault", R"({"path":"x.pak","fault":"404","count":"2"})"},
        Case{"fileFault", R"({"path":["x.pak"],"fault":"404"})"},
        Case{"clock", R"({"offsetSec":"soon"})"}, Case{"terms", R"({"contractVerId":"2"})"},
        Case{"masterVersion", R"({"tableName":5,"version":1})"}, Case{"clock", R"([1, 2])"},
        Case{"clock", R"("text")"}}) {
    SCOPED_TRACE(std::string(c.route) + " " + c.body);
    auto res =
        cli->Post(("/admin/" + std::string(c.route)).c_str(), Admin(t), c.body, "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    json error = json::parse(res->body, nullptr, false);
    ASSERT_TRUE(error.is_object());
    EXPECT_FALSE(error.value("error", "").empty());
  }
  // The server goes on serving, with nothing queued by the refused bodies.
  Session s = t.NewPlayer();
  EXPECT_EQ(t.Call(s, "timeProc")["resultType"], 0);
}

TEST(ServerLimits, TheLogMasksSecretsAndKeepsTheNewestRequests) {
  TestServer t;
  Session s = t.NewPlayer();
  int64_t before = t.server.Script().Requests().back().seq;
  t.Call(s, "changeName", {{"playerName", "るり"}});
  auto log = t.server.Script().Requests(before);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].request["playerName"], "るり");
  EXPECT_EQ(log[0].request["userId"], s.userId);
  for (const char* key : {"token", "deviceKey"})
    EXPECT_EQ(log[0].request[key], "***") << key;
  for (const std::string& secret : {s.token, s.deviceKey})
    EXPECT_EQ(log[0].text.find(secret), std::string::npos);
  auto served = t.Client()->Get("/admin/requests", Admin(t));
  ASSERT_TRUE(served);
  EXPECT_EQ(served->body.find(s.token), std::string::npos);
  EXPECT_EQ(served->body.find(s.deviceKey), std::string::npos);

  ScriptBook book;
  const std::size_t extra = 5;
  for (std::size_t i = 0; i < ScriptBook::kMaxRecords + extra; ++i)
    book.Record("timeProc", "/zoz/timeProc.vkx", R"({"n":)" + std::to_string(i) + "}");
  auto kept = book.Requests();
  ASSERT_EQ(kept.size(), ScriptBook::kMaxRecords);
  EXPECT_EQ(kept.front().request["n"], extra);  // the oldest went first
  EXPECT_EQ(kept.back().seq, static_cast<int64_t>(ScriptBook::kMaxRecords + extra));
  // Large bodies are kept within a size as well as a count.
  ScriptBook big;
  const std::string body = "{\"a\":\"" + std::string(1 << 20, 'x') + "\"}";
  for (int i = 0; i < 64; ++i)
    big.Record("timeProc", "/zoz/timeProc.vkx", body);
  auto bigKept = big.Requests();
  EXPECT_LT(bigKept.size() * body.size(), ScriptBook::kMaxRecordBytes);
  EXPECT_FALSE(bigKept.empty());
  EXPECT_EQ(bigKept.back().seq, 64);
}

TEST(ServerLimits, PlayerNamesHaveTwoToTenCharacters) {
  TestServer t;
  Session s = t.NewPlayer();
  struct Case {
    std::string name;
    bool ok;
  };
  for (const Case& c :
       {Case{"あ", false}, Case{"a", false}, Case{"", false}, Case{"るり", true}, Case{"ab", true},
        Case{"あいうえおかきくけこ", true}, Case{"あいうえおかきくけこさ", false}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(t.Call(s, "changeName", {{"playerName", c.name}})["resultType"], c.ok ? 0 : 1);
    Session fresh;
    fresh.deviceKey = t.Call("createDeviceKey", t.Request(fresh, {{"clientDeviceKey", ""}}))
                          .value("deviceKey", "");
    json made =
        t.Call("createUser", t.Request(fresh, {{"deviceName", "desktop"}, {"playerName", c.name}}));
    EXPECT_EQ(made["resultType"], c.ok ? 0 : 1);
  }
}

// Without a seed every server issues its own device keys, ids and tokens.
TEST(ServerLimits, UnseededServersIssueFreshIdentities) {
  std::vector<std::string> keys, tokens;
  for (int run = 0; run < 2; ++run) {
    ServerOptions o;  // no seed
    Server server(o);
    server.Start();
    std::string ca = ::testing::TempDir() + "refserver-unseeded-ca-" + std::to_string(run);
    std::ofstream(ca) << server.CaPem();
    httplib::SSLClient cli("127.0.0.1", server.ApiPort());
    cli.set_ca_cert_path(ca.c_str());
    cli.enable_server_certificate_verification(true);
    auto call = [&](const std::string& command, const json& request) {
      auto res = cli.Post(("/zoz/" + command + ".vkx").c_str(),
                          server.ApiCipher().Encrypt(request.dump()), "application-daifugo/json");
      if (!res || res->status != 200) return json();
      return json::parse(*server.ApiCipher().Decrypt(res->body));
    };
    Session s;
    json r = call("createDeviceKey", TestServer::Common(s));
    s.deviceKey = r.value("deviceKey", "");
    json user = TestServer::Common(s);
    user.update(json{{"deviceName", "desktop"}, {"playerName", "テスト"}});
    r = call("createUser", user);
    s.userId = r.value("userId", int64_t{0});
    json login = TestServer::Common(s);
    login.update(json{{"contractVerId", r.value("contractVerId", 1)},
                      {"privacyPolicyVerId", r.value("privacyPolicyVerId", 1)},
                      {"clientDeviceKey", ""},
                      {"androidPurchaseList", json::array()}});
    r = call("login", login);
    keys.push_back(s.deviceKey);
    tokens.push_back(r.value("token", ""));
    server.Stop();
    std::filesystem::remove(ca);
  }
  ASSERT_FALSE(keys[0].empty());
  ASSERT_FALSE(tokens[0].empty());
  EXPECT_NE(keys[0], keys[1]);
  EXPECT_NE(tokens[0], tokens[1]);
}

}  // namespace
}  // namespace refserver::testing
