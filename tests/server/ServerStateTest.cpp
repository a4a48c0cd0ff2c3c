#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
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

// A private folder of the test's own, removed however the test ends.
struct ScratchDir {
  fs::path path;
  ScratchDir() {
    std::string tmpl = (fs::temp_directory_path() / "refserver-modes-XXXXXX").string();
    path = ::mkdtemp(tmpl.data());
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_all, ec);
    fs::remove_all(path, ec);
  }
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

fs::perms Mode(const fs::path& p) {
  return fs::symlink_status(p).permissions() & fs::perms::mask;
}

// The operator files go through a temporary file nobody can foresee or
// plant: a link or a file waiting under the old fixed name is left alone,
// and a folder others may write to (not sticky) is refused.
TEST(ServerState, OperatorFilesAreWrittenOnlyThroughFreshPrivateFiles) {
  ScratchDir dir;
  fs::path victim = dir.path / "victim.txt";
  std::ofstream(victim) << "untouched";
  fs::path op = dir.path / "op.json";
  fs::create_symlink(victim, dir.path / "op.json.tmp");
  fs::path planted = dir.path / "op.json.admin.json.tmp";
  std::ofstream(planted) << "";
  fs::permissions(planted, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read);
  {
    ServerOptions o;
    o.operatorFile = op.string();
    TestServer t(o);
    json admin = json::parse(std::ifstream(op.string() + ".admin.json"));
    EXPECT_EQ(admin["token"], t.server.AdminToken());
  }
  EXPECT_EQ(ReadAll(victim), "untouched");
  EXPECT_TRUE(fs::is_symlink(dir.path / "op.json.tmp"));
  EXPECT_EQ(ReadAll(planted), "");
  EXPECT_EQ(Mode(op), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Mode(op.string() + ".admin.json"), fs::perms::owner_read | fs::perms::owner_write);
  // Nothing temporary is left beside them.
  for (const auto& e : fs::directory_iterator(dir.path))
    EXPECT_EQ(e.path().filename().string().find(".op.json"), std::string::npos) << e.path();

  fs::path open = dir.path / "shared";
  fs::create_directory(open);
  fs::permissions(open, fs::perms::all);
  ServerOptions o;
  o.operatorFile = (open / "op.json").string();
  Server server(o);
  try {
    server.Start();
    ADD_FAILURE() << "wrote into a folder others may write to";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("others may write"), std::string::npos) << e.what();
  }
  server.Stop();
  EXPECT_FALSE(fs::exists(open / "op.json.admin.json"));
}

// A state file made readable to others before (and its -wal and -shm) is
// the owner's alone once a server opens it.
TEST(ServerState, AnExistingStateFileIsMadePrivate) {
  ScratchDir dir;
  fs::path file = dir.path / "state.sqlite";
  const auto loose = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                     fs::perms::others_read;
  {
    // A connection held open keeps the -wal and -shm in place.
    Db other(file.string());
    other.Exec("CREATE TABLE t(x); INSERT INTO t VALUES(1);");
    for (const char* suffix : {"", "-wal", "-shm"}) {
      ASSERT_TRUE(fs::exists(file.string() + suffix)) << suffix;
      fs::permissions(file.string() + suffix, loose);
    }
    ServerOptions o;
    o.state = file.string();
    TestServer t(o);
    for (const char* suffix : {"", "-wal", "-shm"})
      EXPECT_EQ(Mode(file.string() + suffix), fs::perms::owner_read | fs::perms::owner_write)
          << suffix;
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
// A state written before the favourite member and rank points had columns of
// their own gets them from the profiles once, and saves keep them after.
TEST(ServerState, AStateFromBeforeTheMemberColumnsTakesThemFromTheProfiles) {
  TempFolder folder("refserver-columns-");
  const fs::path dir = folder.path() / "state";
  ServerOptions o;
  o.state = dir.string() + "/";
  Session s;
  {
    TestServer t(o);
    s = t.NewPlayer("まえ");
    ASSERT_EQ(t.Call(s, "selectOshiMember", {{"memberId", 5}})["resultType"], 0);
  }
  const std::string file = (dir / "refserver.sqlite").string();
  auto column = [&](const std::string& sql) {
    Db db(file);
    return db.QueryInt(sql, {s.userId});
  };
  EXPECT_EQ(column("SELECT member_id FROM users WHERE user_id=?"), 5);
  {
    Db db(file);
    db.Exec(
        "DROP TRIGGER member_points_on_insert; DROP TRIGGER member_points_on_update; "
        "DROP TRIGGER member_points_on_delete; DROP TABLE member_points; "
        "ALTER TABLE users DROP COLUMN member_id; ALTER TABLE users DROP COLUMN rank_point;");
  }
  {
    TestServer t(o);
    EXPECT_EQ(column("SELECT member_id FROM users WHERE user_id=?"), 5);
    EXPECT_EQ(column("SELECT rank_point FROM users WHERE user_id=?"), 0);
    ASSERT_EQ(t.Call(s, "selectOshiMember", {{"memberId", 7}})["resultType"], 0);
    EXPECT_EQ(column("SELECT member_id FROM users WHERE user_id=?"), 7);
    EXPECT_GT(t.Call(s, "timeProc")["userData"].value("eventPushMemRanking", 0), 0);
  }
}

// The member sums the ranking reads are the players' own columns summed,
// after new players, changed favourites, points, and a removed account.
TEST(ServerState, TheMemberSumsFollowEveryPlayerAddedChangedAndRemoved) {
  TempFolder folder("refserver-member-sums-");
  const fs::path dir = folder.path() / "state";
  ServerOptions o;
  o.state = dir.string() + "/";
  const std::string file = (dir / "refserver.sqlite").string();
  auto sums = [&] {
    Db db(file);
    std::map<int64_t, int64_t> kept, summed;
    for (const auto& r : db.Query("SELECT member_id, points FROM member_points"))
      if (Db::Int(r[1]) != 0) kept[Db::Int(r[0])] = Db::Int(r[1]);
    for (const auto& r :
         db.Query("SELECT member_id, SUM(rank_point) FROM users GROUP BY member_id"))
      if (Db::Int(r[1]) != 0) summed[Db::Int(r[0])] = Db::Int(r[1]);
    EXPECT_EQ(kept, summed);
    return kept;
  };
  TestServer t(o);
  Session a = t.NewPlayer("いち"), b = t.NewPlayer("にい");
  ASSERT_EQ(t.Call(a, "selectOshiMember", {{"memberId", 3}})["resultType"], 0);
  ASSERT_EQ(t.Call(b, "selectOshiMember", {{"memberId", 3}})["resultType"], 0);
  {
    Db db(file);
    db.Run("UPDATE users SET rank_point=? WHERE user_id=?", {int64_t{40}, a.userId});
    db.Run("UPDATE users SET rank_point=? WHERE user_id=?", {int64_t{25}, b.userId});
  }
  EXPECT_EQ(sums(), (std::map<int64_t, int64_t>{{3, 65}}));
  {
    Db db(file);
    db.Run("UPDATE users SET member_id=? WHERE user_id=?", {int64_t{8}, b.userId});
  }
  EXPECT_EQ(sums(), (std::map<int64_t, int64_t>{{3, 40}, {8, 25}}));
  ASSERT_EQ(t.Call(a, "clearAccount")["resultType"], 0);
  EXPECT_EQ(sums(), (std::map<int64_t, int64_t>{{8, 25}}));
}

}  // namespace refserver::testing
