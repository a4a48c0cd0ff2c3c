#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace refserver {

// A small SQLite wrapper: every value goes in through parameter binding.
// Statements are prepared once per SQL text and kept (every command runs the
// same few dozen); calls from several threads take turns.
class Db {
 public:
  using Value = std::variant<std::nullptr_t, int64_t, std::string>;
  using Row = std::vector<Value>;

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

  static int64_t Int(const Value& v);
  static std::string Text(const Value& v);

 private:
  sqlite3* db_ = nullptr;
  std::recursive_mutex mu_;
  std::map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace refserver
