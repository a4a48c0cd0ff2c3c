#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Db.h"
#include "TempFolder.h"
#include "TestServer.h"

namespace refserver::testing {
namespace {

namespace fs = std::filesystem;

TEST(ServerState, SameSeedGivesTheSameSecretsAndIdentities) {
  ServerOptions o;
  o.seed = 42;
  std::string key1, key2, phrase1, phrase2;
  {
    TestServer t(o);
    key1 = t.Call("createDeviceKey", TestServer::Common(Session{}))["deviceKey"];
    phrase1 = t.server.Operator().apiPassPhrase;
  }
  {
    TestServer t(o);
    key2 = t.Call("createDeviceKey", TestServer::Common(Session{}))["deviceKey"];
    phrase2 = t.server.Operator().apiPassPhrase;
  }
  EXPECT_EQ(key1, key2);
  EXPECT_EQ(phrase1, phrase2);
  EXPECT_EQ(phrase1.size(), 34u);
}

TEST(ServerState, StateFolderKeepsPlayersSecretsAndCertificateAcrossRestarts) {
  TempFolder folder("refserver-state-test-");
  const fs::path dir = folder.path() / "state";
  ServerOptions o;
  o.state = dir.string() + "/";
  o.operatorFile = (dir / "operator.json").string();
  Session s;
  std::string ca, phrase;
  {
    TestServer t(o);
    s = t.NewPlayer("さら");
    ca = t.server.CaPem();
    phrase = t.server.Operator().apiPassPhrase;
  }
  EXPECT_TRUE(fs::exists(dir / "refserver.sqlite"));
  EXPECT_EQ(fs::status(dir / "operator.json").permissions() & fs::perms::others_read,
            fs::perms::none);
  {
    TestServer t(o);
    EXPECT_EQ(t.server.CaPem(), ca);
    EXPECT_EQ(t.server.Operator().apiPassPhrase, phrase);
    json r = t.Call(s, "timeProc");
    EXPECT_EQ(r["resultType"], 0);
    EXPECT_EQ(r["userData"]["playerName"], "さら");
    json op = json::parse(std::ifstream(dir / "operator.json"));
    EXPECT_EQ(op["apiHost"], "127.0.0.1:" + std::to_string(t.server.ApiPort()));
    EXPECT_EQ(op["assetBase"],
              "https://127.0.0.1:" + std::to_string(t.server.ApiPort()) + "/assets/");
    EXPECT_EQ(op["iv"].get<std::string>().size(), 16u);
    EXPECT_TRUE(fs::exists(op["caFile"].get<std::string>()));
  }
}

// A snapshot (the match server's authentication, read-only commands) sees
// what was committed, never a transaction still open, on either kind of state.
TEST(ServerState, SnapshotsSeeOnlyCommittedRows) {
  TempFolder folder("refserver-snapshot-");
  const fs::path& dir = folder.path();
  for (std::string path : {std::string(":memory:"), (dir / "state.sqlite").string()}) {
    SCOPED_TRACE(path);
    Db db(path);
    db.Exec("CREATE TABLE t(v INTEGER)");
    db.Run("INSERT INTO t(v) VALUES(1)");
    auto seen = [&] {
      int64_t n = -1;
      std::thread reader([&] {
        Db::Snapshot snapshot(db);
        n = db.QueryInt("SELECT COUNT(*) FROM t").value_or(-1);
      });
      reader.join();
      return n;
    };
    db.Exec("BEGIN");
    db.Run("INSERT INTO t(v) VALUES(2)");
    EXPECT_EQ(seen(), 1);  // the open transaction's row is not there
    db.Exec("COMMIT");
    EXPECT_EQ(seen(), 2);
    // A snapshot refuses writes rather than keeping them outside the writer.
    Db::Snapshot snapshot(db);
    EXPECT_THROW(db.Run("INSERT INTO t(v) VALUES(3)"), Db::WriteInSnapshot);
  }
}

}  // namespace
}  // namespace refserver::testing
