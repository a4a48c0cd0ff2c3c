#include "Db.h"

#include <stdexcept>

namespace refserver {

Db::Db(const std::string& path) {
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
    std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("cannot open state " + path + ": " + msg);
  }
  sqlite3_busy_timeout(db_, 2000);
  if (path != ":memory:") Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
}

Db::~Db() {
  for (auto& [sql, st] : statements_)
    sqlite3_finalize(st);
  sqlite3_close(db_);
}

void Db::Exec(const std::string& sql) {
  std::lock_guard lock(mu_);
  char* err = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "error";
    sqlite3_free(err);
    throw std::runtime_error("sql: " + msg);
  }
}

std::vector<Db::Row> Db::Query(const std::string& sql, const std::vector<Value>& params) {
  std::lock_guard lock(mu_);
  sqlite3_stmt*& st = statements_[sql];
  if (!st && sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    std::string msg = sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    statements_.erase(sql);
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
  if (rc != SQLITE_DONE) throw std::runtime_error(std::string("sql: ") + sqlite3_errmsg(db_));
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
  // Read right after the insert by the same command, under the command lock.
  return sqlite3_last_insert_rowid(db_);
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
  if (std::holds_alternative<std::string>(v)) return std::get<std::string>(v);
  if (std::holds_alternative<int64_t>(v)) return std::to_string(std::get<int64_t>(v));
  return "";
}

}  // namespace refserver
