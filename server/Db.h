#pragma once

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace refserver {

// A small SQLite wrapper: every value goes in through parameter binding.
// Statements are prepared once per SQL text and kept (every command runs the
// same few dozen).
//
// One writer connection takes every write; calls from several threads take
// turns on it. Reads that need no write run on a pool of reader connections,
// each inside a Snapshot: a read transaction in WAL mode that sees only
// committed rows, so readers do not wait for the writer nor see its
// transaction half done. ":memory:" is a scratch file on the memory file
// system, removed with this object (SQLite's own in-memory databases have
// no WAL, and their readers would wait out every write transaction).
class Db {
 public:
  using Value = std::variant<std::nullptr_t, int64_t, std::string>;
  using Row = std::vector<Value>;

  // A statement that would write ran inside a Snapshot.
  struct WriteInSnapshot : std::runtime_error {
    WriteInSnapshot() : std::runtime_error("write inside a read snapshot") {}
  };

  // While one lives, the calling thread's queries on this Db run on a reader
  // connection, inside one read transaction. Nested snapshots on a thread share
  // the outer one.
  class Snapshot {
   public:
    explicit Snapshot(Db& db);
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

   private:
    Db& db_;
    bool outer_ = false;
  };

  // A file path or ":memory:". Throws std::runtime_error when it cannot open.
  explicit Db(const std::string& path);
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  void Exec(const std::string& sql);
  // Runs one statement with bound parameters and returns all rows.
  std::vector<Row> Query(const std::string& sql, const std::vector<Value>& params = {});
  void Run(const std::string& sql, const std::vector<Value>& params = {}) { Query(sql, params); }
  std::optional<int64_t> QueryInt(const std::string& sql, const std::vector<Value>& params = {});
  std::optional<std::string> QueryText(const std::string& sql,
                                       const std::vector<Value>& params = {});
  int64_t LastInsertId() const;

  // Closes the reader connections no snapshot has used for `idleFor` (each
  // holds descriptors and a page cache); returns how many were closed.
  int CloseIdleReaders(std::chrono::milliseconds idleFor);
  // Reader connections open now (in a snapshot or idle).
  int Readers();

  static int64_t Int(const Value& v);
  static std::string Text(const Value& v);

 private:
  struct Conn {
    sqlite3* db = nullptr;
    std::map<std::string, sqlite3_stmt*> statements;
    std::chrono::steady_clock::time_point released;  // back in the pool since
    ~Conn();
  };
  static std::unique_ptr<Conn> Open(const std::string& uri, bool reader);
  static std::vector<Row> Step(Conn& conn, const std::string& sql,
                               const std::vector<Value>& params);
  static void ExecOn(Conn& conn, const std::string& sql);
  // Returns a reader to the pool; null: one reader fewer.
  void Release(std::unique_ptr<Conn> conn);
  // The reader connection of this thread's snapshot, or null.
  Conn* SnapshotConn() const;

  std::string uri_;
  std::string scratchDir_;  // the folder of a ":memory:" state
  std::unique_ptr<Conn> writer_;
  std::recursive_mutex mu_;  // the writer's turns
  bool writerUsed_ = false;  // since it was opened (under mu_)
  std::mutex poolMu_;
  static constexpr int kMaxReaders = 64;
  std::condition_variable poolFree_;
  int readers_ = 0;  // reader connections open
  // Readers not in a snapshot now, the longest unused first.
  std::vector<std::unique_ptr<Conn>> idle_;
};

}  // namespace refserver
