/*
 * Checks over HTTP what the server hands out from its asset and text folders, what it refuses, and
 * how it misbehaves on request. The fixture writes a small folder tree first and then starts the
 * server on it, with one file placed outside the served folders. Faults are queued before the
 * download they should hit, either directly in the script book or through the admin route, and are
 * used up by one matching request. The last test covers the admin token and scripted command
 * replies.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "TestServer.h"

namespace refserver::testing {
namespace {

namespace fs = std::filesystem;

// The folder is declared before the server because its path is needed to build the options;
// destruction runs the other way round.
class ServerFiles : public ::testing::Test {
 protected:
  // Static, as it runs while the server member is still being built. Each temporary stream closes
  // at the end of its statement, so the files are complete before the server starts.
  static ServerOptions Options(const fs::path& root) {
    fs::create_directories(root / "assets" / "android");
    fs::create_directories(root / "text");
    std::ofstream(root / "assets" / "android" / "AssetVersion.json")
        << R"({"time":"1","assetBundleHashDatas":[]})";
    // With 100000 equal bytes, a wrong length or a single changed byte is easy to tell.
    std::ofstream(root / "assets" / "android" / "cards.pak") << std::string(100000, 'x');
    // Lies beside the served folders. Its content is the word the path test looks for in every
    // answer.
    std::ofstream(root / "secret.txt") << "outside";
    std::ofstream(root / "text" / "daifugo_kiyaku.txt") << "利用規約 第1条 本文";
    ServerOptions o;
    o.assetsDir = (root / "assets").string();
    o.textDir = (root / "text").string();
    return o;
  }
  // The served folders, removed after the server has stopped.
  TempFolder root_{"refserver-files-test-"};
  TestServer t{Options(root_.path())};
};

TEST_F(ServerFiles, ServesPackagesAndTheVersionListWithTheTimeQuery) {
  auto cli = t.Client();
  // The time query must not become part of the file name.
  auto res = cli->Get("/assets/android/AssetVersion.json?t=20261227120000");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, R"({"time":"1","assetBundleHashDatas":[]})");
  res = cli->Get("/assets/android/cards.pak?t=20261227120000");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body.size(), 100000u);
  EXPECT_EQ(cli->Get("/assets/android/missing.pak")->status, 404);
  EXPECT_EQ(cli->Get("/assets/ios/cards.pak")->status, 404);
}

TEST_F(ServerFiles, LegalTextsFromTheFolderOrBuiltIn) {
  auto cli = t.Client();
  auto res = cli->Get("/text/daifugo_kiyaku.txt");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "利用規約 第1条 本文");
  // The fixture writes no such file, so this answer has to come from the server's built-in text.
  res = cli->Get("/text/privacypolicy.txt");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_NE(res->body.find(' '), std::string::npos);  // texts carry spaces
}

TEST_F(ServerFiles, PathTraversalIsRefused) {
  auto cli = t.Client();
  // The ways out of the folder are tried with plain and with encoded slashes and dots, along with
  // a hidden name.
  for (const char* path :
       {"/assets/android/..%2F..%2Fsecret.txt", "/assets/android/../../secret.txt",
        "/assets/..%2F/secret.txt", "/text/..%2Fsecret.txt", "/text/../secret.txt", "/text/.hidden",
        "/assets/android/%2E%2E"}) {
    auto res = cli->Get(path);
    ASSERT_TRUE(res) << path;
    // The exact error status is left open; what matters is that the request fails and nothing from
    // outside shows up in the body.
    EXPECT_NE(res->status, 200) << path;
    EXPECT_EQ(res->body.find("outside"), std::string::npos) << path;
  }
}

TEST_F(ServerFiles, ScriptedFileFaults) {
  ScriptBook& book = t.server.Script();
  auto cli = t.Client(5);
  // A fault can be queued under the full path, as here, or under the bare file name, as below.
  book.QueueFileFault("assets/android/cards.pak", {FileFault::Kind::NotFound});
  EXPECT_EQ(cli->Get("/assets/android/cards.pak")->status, 404);
  book.QueueFileFault("cards.pak", {FileFault::Kind::Http500});
  EXPECT_EQ(cli->Get("/assets/android/cards.pak")->status, 500);
  EXPECT_EQ(cli->Get("/assets/android/cards.pak")->status, 200);  // one request only

  book.QueueFileFault("cards.pak", {FileFault::Kind::Truncate});
  auto res = cli->Get("/assets/android/cards.pak");
  // A cut transfer may reach the client as no result at all or as a short body, so both are
  // accepted.
  EXPECT_TRUE(!res || res->body.size() < 100000u);

  FileFault slow{FileFault::Kind::Throttle};
  // 100000 bytes at 500000 per second take about 200 ms; the check below asks for 150 ms to leave
  // some room.
  slow.bytesPerSecond = 500000;
  book.QueueFileFault("cards.pak", slow);
  auto start = std::chrono::steady_clock::now();
  res = cli->Get("/assets/android/cards.pak");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body.size(), 100000u);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));

  FileFault stall{FileFault::Kind::Stall};
  stall.stallMs = 3000;
  book.QueueFileFault("daifugo_kiyaku.txt", stall);
  auto quick = t.Client(1);
  res = quick->Get("/text/daifugo_kiyaku.txt");
  // The complete text is 27 bytes long in UTF-8, so a body under 20 bytes is certainly unfinished.
  EXPECT_TRUE(!res || res->status != 200 || res->body.size() < 20u);
}

TEST_F(ServerFiles, CutShortAndCorruptActAtTheGivenByte) {
  ScriptBook& book = t.server.Script();
  auto cli = t.Client(5);
  // Builds a fault that acts at a byte offset; all other settings keep their defaults.
  auto fault = [](FileFault::Kind kind, int64_t at) {
    FileFault f{kind};
    f.atByte = at;
    return f;
  };
  // Unlike a cut, a short file is a complete reply with status 200 that simply ends after 1234
  // bytes.
  book.QueueFileFault("cards.pak", fault(FileFault::Kind::Short, 1234));
  auto res = cli->Get("/assets/android/cards.pak");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, std::string(1234, 'x'));

  // Offsets count from 0, so 99999 is the last of the 100000 bytes.
  book.QueueFileFault("cards.pak", fault(FileFault::Kind::Corrupt, 99999));
  res = cli->Get("/assets/android/cards.pak");
  ASSERT_TRUE(res);
  ASSERT_EQ(res->body.size(), 100000u);
  // All eight bits are flipped, turning 0x78 into 0x87. The cast is needed because the XOR gives
  // an int, while the body's char may be signed.
  EXPECT_EQ(res->body[99999], static_cast<char>('x' ^ 0xff));
  EXPECT_EQ(res->body.substr(0, 99999), std::string(99999, 'x'));

  // The reply announces the whole file, so the cut is seen as a lost
  // connection (or, at most, as a body that came short).
  book.QueueFileFault("cards.pak", fault(FileFault::Kind::Cut, 70000));
  res = cli->Get("/assets/android/cards.pak");
  EXPECT_TRUE(!res || res->body.size() <= 70000u);
  // The cut was used up by the request before, so the file arrives whole again.
  EXPECT_EQ(cli->Get("/assets/android/cards.pak")->body.size(), 100000u);

  httplib::Headers h = {{"X-Admin-Token", t.server.AdminToken()}};
  // A negative offset and an offset sent as a string are both refused.
  for (const char* bad : {R"({"path":"cards.pak","fault":"cut","atByte":-1})",
                          R"({"path":"cards.pak","fault":"short","atByte":"9"})"})
    EXPECT_EQ(cli->Post("/admin/fileFault", h, bad, "application/json")->status, 400) << bad;
  EXPECT_EQ(cli->Post("/admin/fileFault", h, R"({"path":"cards.pak","fault":"corrupt","atByte":5})",
                      "application/json")
                ->status,
            200);
  res = cli->Get("/assets/android/cards.pak");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body[5], static_cast<char>('x' ^ 0xff));
}

TEST_F(ServerFiles, AdminRoutesNeedTheToken) {
  auto cli = t.Client();
  EXPECT_EQ(cli->Get("/admin/requests")->status, 403);
  // A wrong token is treated like a missing one: both answer 403.
  httplib::Headers h = {{"X-Admin-Token", "wrong"}};
  EXPECT_EQ(cli->Get("/admin/requests", h)->status, 403);
  h = {{"X-Admin-Token", t.server.AdminToken()}};
  // The scripted reply waits for the named command, so the player can still be created before
  // timeProc meets it.
  auto res = cli->Post("/admin/script", h,
                       R"({"command":"timeProc","reply":{"resultType":1,"resultCode":503,
                          "dialogMsg":"停止中"},"replace":true})",
                       "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200) << res->body;
  Session s = t.NewPlayer();
  EXPECT_EQ(t.Call(s, "timeProc")["resultCode"], 503);
  res = cli->Get("/admin/requests", h);
  ASSERT_TRUE(res);
  json log = json::parse(res->body);
  ASSERT_FALSE(log.empty());
  // The log lists the newest command last.
  EXPECT_EQ(log.back()["command"], "timeProc");
  // A script for a command the server does not know is refused when it is queued.
  EXPECT_EQ(cli->Post("/admin/script", h, R"({"command":"nope"})", "application/json")->status,
            400);
  EXPECT_EQ(
      cli->Post("/admin/fileFault", h, R"({"path":"cards.pak","fault":"404"})", "application/json")
          ->status,
      200);
}

}  // namespace
}  // namespace refserver::testing
