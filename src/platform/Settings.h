#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace platform {

// The persistent key-value store of settings: int, float and string values
// under text keys, in one SQLite file (WAL journal, one table).
//
// Every change is written through to the file at once; `Save` makes
// everything written so far durable (it returns after the data reached the
// disk). A value has one type: a getter of another type answers its default,
// while `HasKey` is true for a key of any type. Reads come from memory.
// Safe to call from any thread, though the game uses it from the main thread.
class Settings {
 public:
  // Opens (or creates) the store at `file`, making its folder (mode 0700).
  // A file SQLite finds damaged (not a database, corrupt) is moved aside
  // with its journal as FILE.damaged-<date>-<time> and a fresh store is
  // made in its place, which a line on stderr tells. Null with a message
  // naming the file when it cannot be opened.
  static std::unique_ptr<Settings> Open(const std::filesystem::path& file,
                                        std::string* error = nullptr);
  // A store that lives only in memory (tests).
  static std::unique_ptr<Settings> OpenInMemory();

  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  bool HasKey(std::string_view key) const;
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Flushes to disk. False when a write since the last save failed or the
  // flush itself failed (the message is in `LastError`).
  bool Save();
  std::string LastError() const;

  // The store the game uses: an in-memory one until `Install` is called.
  static Settings& Shared();
  static void Install(std::unique_ptr<Settings> settings);

 private:
  using Value = std::variant<int, float, std::string>;
  explicit Settings(sqlite3* db, std::string name);
  // Open without the damage handling; `sqliteCode` gets SQLite's code of a failure.
  static std::unique_ptr<Settings> OpenFile(const std::filesystem::path& file, std::string* error,
                                            int* sqliteCode);
  bool Load();
  void Write(std::string_view key, const Value& value);
  void Fail(const std::string& what);

  sqlite3* db_ = nullptr;
  std::string name_;
  mutable std::mutex mutex_;
  std::map<std::string, Value, std::less<>> values_;
  bool failedSinceSave_ = false;
  std::string lastError_;
};

}  // namespace platform
