#include "Db.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <stdexcept>

namespace refserver {

namespace {

// The snapshots open on this thread: which Db, its reader, how deep.
struct ThreadSnapshot {
  const Db* db;
  void* conn;
  int depth;
};
thread_local std::vector<ThreadSnapshot> tSnapshots;

ThreadSnapshot* FindSnapshot(const Db* db) {
  for (auto& s : tSnapshots)
    if (s.db == db) return &s;
  return nullptr;
}

}  // namespace

Db::Conn::~Conn() {
  for (auto& [sql, st] : statements)
    sqlite3_finalize(st);
  sqlite3_close(db);
}

std::unique_ptr<Db::Conn> Db::Open(const std::string& uri, bool reader) {
  auto conn = std::make_unique<Conn>();
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(uri.c_str(), &conn->db, flags, nullptr) != SQLITE_OK) {
    std::string msg = conn->db ? sqlite3_errmsg(conn->db) : "out of memory";
    throw std::runtime_error("cannot open state: " + msg);
  }
  // The writer waits out a reader only while it commits, and a reader waits
  // only for a commit, both short.
  sqlite3_busy_timeout(conn->db, 5000);
  if (reader) ExecOn(*conn, "PRAGMA query_only=1");
  return conn;
}

Db::Db(const std::string& path) {
  // SQLite counts the memory it holds under one lock for the whole process,
  // taken on each of its allocations: with the writer and many readers on
  // their threads the writer queued on it for every statement. Nothing here
  // reads the count. Set once, before the first connection of the process
  // (too late once SQLite is in use, which only costs the speed).
  static std::once_flag noMemoryCount;
  std::call_once(noMemoryCount, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
  if (path == ":memory:") {
    // Snapshots need WAL, which SQLite's in-memory databases lack: the state
    // lives in a private folder on the memory file system instead (the
    // temporary folder where there is none) and goes with this object.
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path();
    std::string tmpl = (base / "refserver-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
      // A memory file system we may not write to: the temporary folder serves.
      tmpl = (std::filesystem::temp_directory_path() / "refserver-XXXXXX").string();
      if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot open state " + path);
    }
    scratchDir_ = tmpl;
    uri_ = (std::filesystem::path(scratchDir_) / "state.sqlite").string();
  } else {
    uri_ = path;
  }
  try {
    writer_ = Open(uri_, false);
  } catch (const std::runtime_error& e) {
    std::error_code ec;
    if (!scratchDir_.empty()) std::filesystem::remove_all(scratchDir_, ec);
    throw std::runtime_error("cannot open state " + path + ": " + e.what());
  }
  // Nothing of a scratch state outlives the process, so it need not reach the disk.
  Exec(scratchDir_.empty() ? "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                           : "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF;");
}

Db::~Db() {
  idle_.clear();
  writer_.reset();
  if (!scratchDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(scratchDir_, ec);
  }
}

Db::Snapshot::Snapshot(Db& db) : db_(db) {
  if (ThreadSnapshot* s = FindSnapshot(&db)) {
    ++s->depth;
    return;
  }
  std::unique_ptr<Conn> conn;
  {
    // Each reader holds descriptors and a page cache, and a few times the
    // cores is all that can run at once: past the limit a snapshot waits for
    // a reader to come free.
    std::unique_lock lock(db.poolMu_);
    db.poolFree_.wait(lock, [&] { return !db.idle_.empty() || db.readers_ < kMaxReaders; });
    if (!db.idle_.empty()) {
      conn = std::move(db.idle_.back());
      db.idle_.pop_back();
    } else {
      ++db.readers_;
    }
  }
  try {
    if (!conn) conn = Open(db.uri_, true);
    ExecOn(*conn, "BEGIN");
  } catch (...) {
    db.Release(nullptr);
    throw;
  }
  tSnapshots.push_back({&db, conn.release(), 1});
  outer_ = true;
}

Db::Snapshot::~Snapshot() {
  ThreadSnapshot* s = FindSnapshot(&db_);
  if (!s || --s->depth > 0) return;
  std::unique_ptr<Conn> conn(static_cast<Conn*>(s->conn));
  tSnapshots.erase(tSnapshots.begin() + (s - tSnapshots.data()));
  try {
    ExecOn(*conn, "COMMIT");
  } catch (const std::exception&) {
    conn.reset();  // dropped rather than reused in a bad state
  }
  db_.Release(std::move(conn));
}

void Db::Release(std::unique_ptr<Conn> conn) {
  {
    std::lock_guard lock(poolMu_);
    if (conn) {
      conn->released = std::chrono::steady_clock::now();
      idle_.push_back(std::move(conn));
    } else {
      --readers_;
    }
  }
  poolFree_.notify_one();
}

int Db::CloseIdleReaders(std::chrono::milliseconds idleFor) {
  std::vector<std::unique_ptr<Conn>> closing;
  {
    std::lock_guard lock(poolMu_);
    auto cutoff = std::chrono::steady_clock::now() - idleFor;
    auto end = idle_.begin();
    while (end != idle_.end() && (*end)->released <= cutoff)
      ++end;
    std::move(idle_.begin(), end, std::back_inserter(closing));
    idle_.erase(idle_.begin(), end);
    readers_ -= static_cast<int>(closing.size());
  }
  int closed = static_cast<int>(closing.size());
  if (closed > 0) poolFree_.notify_all();
  closing.clear();
  // SQLite keeps a closed connection's descriptor of the database file open
  // while any other connection of the process holds a lock on it, as the
  // writer always does in WAL mode; they close when the last connection
  // lets go. With no reader left, the writer is opened afresh between two
  // transactions, so those descriptors go too. The writer may be inside a
  // transaction when the last reader goes, or write again after it was
  // opened afresh: then a later sweep opens it afresh once it is idle.
  bool noReaders;
  {
    std::lock_guard lock(poolMu_);
    noReaders = readers_ == 0;
  }
  if (!noReaders) return closed;
  std::lock_guard lock(mu_);
  if (!writerUsed_ || !sqlite3_get_autocommit(writer_->db)) return closed;
  try {
    // Opened before the old one closes, but it takes no lock until it reads.
    std::unique_ptr<Conn> fresh = Open(uri_, false);
    writer_ = std::move(fresh);
    ExecOn(*writer_,
           scratchDir_.empty() ? "PRAGMA synchronous=NORMAL;" : "PRAGMA synchronous=OFF;");
    writerUsed_ = false;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "refserver: state writer kept as it was: %s\n", e.what());
  }
  return closed;
}

int Db::Readers() {
  std::lock_guard lock(poolMu_);
  return readers_;
}

Db::Conn* Db::SnapshotConn() const {
  ThreadSnapshot* s = FindSnapshot(this);
  return s ? static_cast<Conn*>(s->conn) : nullptr;
}

void Db::ExecOn(Conn& conn, const std::string& sql) {
  // One statement (BEGIN, COMMIT, ROLLBACK, around every command and
  // snapshot) runs prepared once and kept, rather than parsed each time.
  if (sql.find(';') == std::string::npos) {
    Step(conn, sql, {});
    return;
  }
  char* err = nullptr;
  if (sqlite3_exec(conn.db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "error";
    sqlite3_free(err);
    throw std::runtime_error("sql: " + msg);
  }
}

void Db::Exec(const std::string& sql) {
  if (Conn* reader = SnapshotConn()) {
    // Only reads run in a snapshot; its reader refuses anything else.
    if (sqlite3_get_autocommit(reader->db) == 0 &&
        (sql == "BEGIN" || sql == "COMMIT" || sql == "ROLLBACK"))
      throw WriteInSnapshot();
    ExecOn(*reader, sql);
    return;
  }
  std::lock_guard lock(mu_);
  writerUsed_ = true;
  // The writer's transactions take the write lock at once, where SQLite
  // waits out a busy lock. A deferred one that has read first gets "database
  // is locked" at once, without waiting, when its first write finds the lock
  // taken for a moment (by a reader recovering the log after the writer was
  // opened afresh, say).
  ExecOn(*writer_, sql == "BEGIN" ? std::string("BEGIN IMMEDIATE") : sql);
}

std::vector<Db::Row> Db::Query(const std::string& sql, const std::vector<Value>& params) {
  if (Conn* reader = SnapshotConn()) return Step(*reader, sql, params);
  std::lock_guard lock(mu_);
  writerUsed_ = true;
  return Step(*writer_, sql, params);
}

std::vector<Db::Row> Db::Step(Conn& conn, const std::string& sql,
                              const std::vector<Value>& params) {
  sqlite3_stmt*& st = conn.statements[sql];
  if (!st && sqlite3_prepare_v2(conn.db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    std::string msg = sqlite3_errmsg(conn.db);
    sqlite3_finalize(st);
    conn.statements.erase(sql);
    throw std::runtime_error("sql: " + msg);
  }
  // Ready for the next use however this one ends.
  struct Reset {
    sqlite3_stmt* st;
    ~Reset() {
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
    }
  } reset{st};
  for (size_t i = 0; i < params.size(); ++i) {
    int idx = static_cast<int>(i + 1);
    const Value& v = params[i];
    if (std::holds_alternative<int64_t>(v)) {
      sqlite3_bind_int64(st, idx, std::get<int64_t>(v));
    } else if (std::holds_alternative<std::string>(v)) {
      const auto& s = std::get<std::string>(v);
      sqlite3_bind_text(st, idx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_null(st, idx);
    }
  }
  std::vector<Row> rows;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    Row row;
    int n = sqlite3_column_count(st);
    for (int c = 0; c < n; ++c) {
      switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER:
          row.emplace_back(static_cast<int64_t>(sqlite3_column_int64(st, c)));
          break;
        case SQLITE_NULL:
          row.emplace_back(nullptr);
          break;
        default: {
          const unsigned char* t = sqlite3_column_text(st, c);
          int len = sqlite3_column_bytes(st, c);
          row.emplace_back(std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(len)));
        }
      }
    }
    rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) {
    if ((rc & 0xff) == SQLITE_READONLY) throw WriteInSnapshot();
    throw std::runtime_error(std::string("sql: ") + sqlite3_errmsg(conn.db) + " (code " +
                             std::to_string(sqlite3_extended_errcode(conn.db)) + ")");
  }
  return rows;
}

std::optional<int64_t> Db::QueryInt(const std::string& sql, const std::vector<Value>& params) {
  auto rows = Query(sql, params);
  if (rows.empty() || rows[0].empty() || std::holds_alternative<std::nullptr_t>(rows[0][0]))
    return std::nullopt;
  return Int(rows[0][0]);
}

std::optional<std::string> Db::QueryText(const std::string& sql, const std::vector<Value>& params) {
  auto rows = Query(sql, params);
  if (rows.empty() || rows[0].empty() || std::holds_alternative<std::nullptr_t>(rows[0][0]))
    return std::nullopt;
  return Text(rows[0][0]);
}

int64_t Db::LastInsertId() const {
  // Read right after the insert by the same command, on the writer thread.
  return sqlite3_last_insert_rowid(writer_->db);
}

int64_t Db::Int(const Value& v) {
  if (std::holds_alternative<int64_t>(v)) return std::get<int64_t>(v);
  if (std::holds_alternative<std::string>(v)) {
    try {
      return std::stoll(std::get<std::string>(v));
    } catch (...) {
      return 0;
    }
  }
  return 0;
}

std::string Db::Text(const Value& v) {
  if (std::holds_alternative<int64_t>(v)) return std::to_string(std::get<int64_t>(v));
  if (std::holds_alternative<std::string>(v)) return std::get<std::string>(v);
  return "";
}

}  // namespace refserver
