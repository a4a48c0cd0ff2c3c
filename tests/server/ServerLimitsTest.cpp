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

#include <algorithm>
#include <atomic>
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

int ThreadsOfThisProcess() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task"))
    ++n;
  return n;
}

std::string DescriptorTargets() {
  std::string out;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    out += " " + e.path().filename().string() + "->" +
           std::filesystem::read_symlink(e.path(), ec).string();
  }
  return out;
}

int DescriptorsOfThisProcess() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
    ++n;
  return n;
}

// Waits for a condition the server reaches on its own threads (the limit is
// there only so that a failure ends).
template <typename F>
bool Eventually(F f, int seconds = 60) {
  for (int i = 0; i < seconds * 50; ++i) {
    if (f()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return f();
}

// After a burst of connections and commands, the workers beyond the first
// few and the state's reader connections are given back once idle.
TEST(ServerLimits, WorkersAndReaderConnectionsAreGivenBackAfterABurst) {
  ServerOptions o;
  o.idleReleaseMs = 1500;
  TestServer t(o);
  Session warm = t.NewPlayer();
  ASSERT_TRUE(Eventually(
      [&] { return t.server.WorkerThreads() <= 16 && t.server.State().Readers() == 0; }));
  int threadsBefore = ThreadsOfThisProcess();
  int fdsBefore = DescriptorsOfThisProcess();
  std::string fdsBeforeTargets = DescriptorTargets();

  // Connections that hold a worker each, and players calling at once beside them.
  std::vector<int> held;
  for (int i = 0; i < 80; ++i) {
    int fd = Connect(t.server.ApiPort());
    ASSERT_GE(fd, 0);
    held.push_back(fd);
  }
  std::vector<std::thread> players;
  std::atomic<int> ok{0};
  for (int i = 0; i < 24; ++i)
    players.emplace_back([&] {
      Session s = t.NewPlayer();
      for (int k = 0; k < 3; ++k)
        ok += t.Call(s, "getPresentBoxInfo", {{"boxType", 1}}).value("resultType", -1) == 0;
    });
  for (auto& p : players)
    p.join();
  EXPECT_EQ(ok, 24 * 3);
  EXPECT_TRUE(Eventually([&] { return t.server.WorkerThreads() >= 80; }))
      << t.server.WorkerThreads() << " workers";
  std::size_t peak = t.server.WorkerThreads();
  for (int fd : held)
    ::close(fd);

  EXPECT_TRUE(Eventually([&] { return t.server.WorkerThreads() <= 16; }))
      << t.server.WorkerThreads() << " workers of " << peak;
  EXPECT_TRUE(Eventually([&] { return t.server.State().Readers() == 0; }))
      << t.server.State().Readers() << " readers";
  EXPECT_TRUE(Eventually([&] { return ThreadsOfThisProcess() <= threadsBefore; }))
      << ThreadsOfThisProcess() << " threads, " << threadsBefore << " before";
  EXPECT_TRUE(Eventually([&] { return DescriptorsOfThisProcess() <= fdsBefore; }, 10))
      << DescriptorsOfThisProcess() << " descriptors, " << fdsBefore
      << " before:" << DescriptorTargets() << "; before:" << fdsBeforeTargets;
  // And it serves as before.
  EXPECT_EQ(t.Call(warm, "timeProc").value("resultType", -1), 0);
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

// Peers that trickle a byte now and then (each well within the read limit
// between bytes) through the TLS handshake, a request's header or its body
// are cut off once the request as a whole has taken its limit, so the
// workers they held serve a new client.
TEST(ServerLimits, TricklingPeersAreCutOffAndAProbeIsServed) {
  ServerOptions o;
  o.threads = 6;  // every worker held by a trickling peer
  o.requestLimitMs = 1500;
  TestServer t(o);
  Session s = t.NewPlayer();
  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  ASSERT_NE(ctx, nullptr);
  struct Link {
    int fd = -1;
    SSL* ssl = nullptr;  // none: trickles the TLS handshake itself
    std::string bytes;
    std::size_t sent = 0;
    bool ended = false;
  };
  std::vector<Link> links;
  const std::string header =
      "GET /text/help.html HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: " + std::string(4096, 'a');
  const std::string body =
      "POST /zoz/timeProc.vkx HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
      "application-daifugo/json\r\nContent-Length: 4096\r\n\r\n";
  for (int i = 0; i < 4; ++i) {
    Link l;
    l.fd = Connect(t.server.ApiPort());
    ASSERT_GE(l.fd, 0);
    l.ssl = SSL_new(ctx);
    SSL_set_fd(l.ssl, l.fd);
    ASSERT_EQ(SSL_connect(l.ssl), 1);
    if (i < 2) {
      l.bytes = header;
    } else {
      ASSERT_EQ(SSL_write(l.ssl, body.data(), static_cast<int>(body.size())),
                static_cast<int>(body.size()));
      l.bytes = std::string(4096, 'x');
    }
    links.push_back(l);
  }
  for (int i = 0; i < 2; ++i) {
    Link l;
    l.fd = Connect(t.server.ApiPort());
    ASSERT_GE(l.fd, 0);
    l.bytes = std::string("\x16\x03\x01\x10\x00", 5) + std::string(4096, '\x01');
    links.push_back(l);
  }
  std::atomic<bool> done{false};
  std::atomic<std::size_t> ended{0};
  std::thread trickle([&] {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!done && std::chrono::steady_clock::now() < until) {
      for (Link& l : links) {
        if (l.ended) continue;
        pollfd p{l.fd, POLLIN, 0};
        if (::poll(&p, 1, 0) == 1) {  // the server closed it (it never answers a part)
          l.ended = true;
          ++ended;
          continue;
        }
        const char* byte = l.bytes.data() + (l.sent++ % l.bytes.size());
        bool ok = l.ssl ? SSL_write(l.ssl, byte, 1) == 1 : ::send(l.fd, byte, 1, MSG_NOSIGNAL) == 1;
        if (!ok) {
          l.ended = true;
          ++ended;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
  });
  // Served once the trickling peers are cut off (without the bound they hold
  // every worker for as long as they trickle).
  EXPECT_EQ(t.Call("timeProc", t.Request(s), nullptr, 60).value("resultType", -1), 0);
  EXPECT_TRUE(Eventually([&] { return ended == links.size(); })) << ended << " ended";
  done = true;
  trickle.join();
  for (Link& l : links) {
    if (l.ssl) SSL_free(l.ssl);
    ::close(l.fd);
  }
  SSL_CTX_free(ctx);
  // An ordinary client on a connection it keeps is not cut off between requests.
  auto cli = t.Client();
  cli->set_keep_alive(true);
  for (int i = 0; i < 3; ++i) {
    auto res = cli->Get("/text/help.html");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
  }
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

// Secrets are masked by their key in any body: one that does not parse
// (too deep, broken UTF-8, a number out of range, cut short), short values,
// escaped keys and values, and secrets nested in objects.
TEST(ServerLimits, TheLogMasksSecretsByKeyInBodiesThatDoNotParse) {
  const std::string deep = std::string(70, '[') + std::string(70, ']');
  struct Case {
    std::string body;
    std::vector<std::string> secrets;  // none of them may stay in the text
    std::string text;                  // the masked text, when given
  };
  const std::vector<Case> cases = {
      {R"({"token":"tok-deep-1","deviceKey":"dk-deep-1","a":)" + deep + "}",
       {"tok-deep-1", "dk-deep-1"},
       ""},
      {"{\"token\":\"tok-utf8-2\",\"x\":\"\xff\xfe\"}", {"tok-utf8-2"}, ""},
      {R"({"deviceKey":"dk-big-3","n":1e400})", {"dk-big-3"}, R"({"deviceKey":"***","n":1e400})"},
      {R"({"token":"abc","password":"p1"})", {"abc", "p1"}, R"({"token":"***","password":"***"})"},
      {R"({"token":"\u0073ecret-5"})", {"secret-5", "\\u0073ecret-5"}, R"({"token":"***"})"},
      {R"({"\u0074oken" : "tok-esc-6"})", {"tok-esc-6"}, R"({"\u0074oken" : "***"})"},
      {R"({"deviceKey":"dk-cut-7)", {"dk-cut-7"}, R"({"deviceKey":"***")"},
      {R"({"a":{"b":[{"password":"pw-nested-8"}]}})", {"pw-nested-8"}, ""},
      {R"({"token":12345678,"pushKey":"","answer":null})",
       {"12345678"},
       R"({"token":"***","pushKey":"","answer":null})"},
      {R"({"accessToken":"quoted \"tok-9\" here"})", {"quoted", "tok-9"}, ""},
  };
  ScriptBook book;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    book.Record("timeProc", "/zoz/timeProc.vkx", c.body);
    RecordedRequest r = book.Requests().back();
    for (const std::string& secret : c.secrets) {
      EXPECT_EQ(r.text.find(secret), std::string::npos) << r.text;
      EXPECT_EQ(r.request.dump(-1, ' ', false, json::error_handler_t::replace).find(secret),
                std::string::npos);
    }
    EXPECT_NE(r.text.find("***"), std::string::npos) << r.text;
    if (!c.text.empty()) {
      EXPECT_EQ(r.text, c.text);
    }
  }

  // Through the server: a real player's credentials in a body that does not parse.
  TestServer t;
  Session s = t.NewPlayer();
  std::string body = TestServer::Common(s).dump();
  body.insert(body.size() - 1, ",\"n\":1e400");
  auto cli = t.Client();
  auto res = cli->Post("/zoz/timeProc.vkx", t.server.ApiCipher().Encrypt(body),
                       "application-daifugo/json");
  ASSERT_TRUE(res);
  auto served = cli->Get("/admin/requests", Admin(t));
  ASSERT_TRUE(served);
  EXPECT_NE(served->body.find("1e400"), std::string::npos);
  EXPECT_EQ(served->body.find(s.token), std::string::npos);
  EXPECT_EQ(served->body.find(s.deviceKey), std::string::npos);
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
    std::string ca = ::testing::TempDir() + "refserver-unseeded-ca-" + std::to_string(::getpid()) +
                     "-" + std::to_string(run);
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
