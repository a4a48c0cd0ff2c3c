/*
 * Keeps typed settings in a map in memory and mirrors changes to an SQLite table. Open prepares
 * the file and loads the rows of known kinds into the map; the getters then read the map alone,
 * while setters and deletions change the map first and the database second, under the same mutex.
 * A failed database write leaves the map changed and is only noted by Fail; callers learn of it
 * from the next Save, which also syncs the store. With a null database handle the same code works
 * in memory only.
 */
#include "platform/Settings.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <optional>

#include "engine/scene/Log.h"
#include "engine/scene/ServiceSlot.h"
#include "platform/Paths.h"

namespace platform {

namespace {

// These numbers are stored in the kind column, so changing one would make existing rows read as
// another type.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindString = 2;

// One prepared statement for the length of a call.
class Statement {
 public:
  // A failed prepare leaves stmt_ null, which the bool test shows; finalizing null does nothing.
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A file that is not, or no longer, a database SQLite can read.
bool IsDamage(int sqliteCode) {
  // Extended codes carry the primary one in their low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
  const int primary = sqliteCode & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Moves a damaged store out of the way with its journal files, under a name
// that says when: FILE.damaged-YYYYmmdd-HHMMSS[-N]. The new name, or none
// when the store could not be moved.
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = file.string() + ".damaged-" + stamp;
  std::string aside = base;
  struct stat st {};
  // lstat also sees a dangling link, so such a name counts as taken; the first clash gives the
  // ending -2.
  for (int n = 2; ::lstat(aside.c_str(), &st) == 0; ++n)
    aside = base + "-" + std::to_string(n);
  if (::rename(file.c_str(), aside.c_str()) != 0) return std::nullopt;
  // The journal belongs with its file: left behind, it would be read into
  // the fresh store.
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string side = file.string() + suffix;
    if (::lstat(side.c_str(), &st) != 0) continue;
    if (::rename(side.c_str(), (aside + suffix).c_str()) != 0) ::unlink(side.c_str());
  }
  return aside;
}

}  // namespace

// Takes ownership of the handle; null means a store in memory only.
Settings::Settings(sqlite3* db, std::string name) : db_(db), name_(std::move(name)) {}

Settings::~Settings() {
  if (db_) {
    // Moves the journal's content into the database file and empties the journal before closing.
    Exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close_v2(db_);
  }
}

std::unique_ptr<Settings> Settings::Open(const std::filesystem::path& file, std::string* error) {
  // Stays SQLITE_OK when the failure is not SQLite's, such as a folder that cannot be made, so
  // that failure does not count as damage.
  int code = SQLITE_OK;
  std::string why;
  std::unique_ptr<Settings> settings = OpenFile(file, &why, &code);
  // Success and other failures, such as a locked store, end here; the file is moved only when its
  // content is unreadable.
  if (settings || !IsDamage(code)) {
    if (!settings && error) *error = why;
    return settings;
  }
  // A file SQLite cannot read as a database of its own (a crash mid-write
  // on a disk that lied about its flushes, a file copied over it) would stop
  // every start. It is kept aside for a look later and the game starts
  // with its default settings; the account's credentials live in a store
  // of their own and stay.
  const std::optional<std::filesystem::path> aside = SetAside(file);
  if (!aside) {
    if (error) *error = why + "; it cannot be set aside";
    return nullptr;
  }
  engine::Log::Warning("settings: " + why + "; kept as " + aside->string() +
                       ", starting with the default settings");
  // One retry only: a second failure goes to the caller as it is.
  return OpenFile(file, error, &code);
}

std::unique_ptr<Settings> Settings::OpenFile(const std::filesystem::path& file, std::string* error,
                                             int* sqliteCode) {
  std::string folderError;
  if (!MakePrivateDirs(file.parent_path(), &folderError)) {
    if (error) *error = "settings store " + file.string() + ": " + folderError;
    return nullptr;
  }
  // The store is created (or tightened) readable by the owner only before
  // SQLite opens it; SQLite gives its -wal and -shm files the mode of the store.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error) *error = "settings store " + file.string() + ": cannot be created";
    return nullptr;
  }
  ::fchmod(fd, 0600);
  ::close(fd);
  for (const char* suffix : {"-wal", "-shm"}) {
    std::string side = file.string() + suffix;
    struct stat st {};
    if (::lstat(side.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::chmod(side.c_str(), 0600);
  }
  sqlite3* db = nullptr;
  int rc =
      sqlite3_open_v2(file.c_str(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc != SQLITE_OK) {
    *sqliteCode = rc;
    if (error) *error = "settings store " + file.string() + ": " + sqlite3_errstr(rc);
    // SQLite may hand back a handle even when opening fails, so it is closed here.
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 2000);
  bool ok = Exec(db, "PRAGMA journal_mode=WAL") && Exec(db, "PRAGMA synchronous=NORMAL") &&
            Exec(db,
                 "CREATE TABLE IF NOT EXISTS settings ("
                 "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID");
  // The code and message are taken before the close, which ends the handle.
  if (!ok) {
    *sqliteCode = sqlite3_errcode(db);
    if (error) *error = "settings store " + file.string() + ": " + sqlite3_errmsg(db);
    sqlite3_close_v2(db);
    return nullptr;
  }
  // From here the object owns the handle, so a failed Load closes it through the destructor.
  std::unique_ptr<Settings> settings(new Settings(db, file.string()));
  if (!settings->Load()) {
    *sqliteCode = sqlite3_errcode(settings->db_);
    if (error) *error = "settings store " + file.string() + ": " + settings->lastError_;
    return nullptr;
  }
  return settings;
}

std::unique_ptr<Settings> Settings::OpenInMemory() {
  return std::unique_ptr<Settings>(new Settings(nullptr, "(memory)"));
}

// Runs before the object is shared, hence without the lock.
bool Settings::Load() {
  Statement stmt(db_, "SELECT key, kind, value FROM settings");
  if (!stmt) {
    lastError_ = sqlite3_errmsg(db_);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(stmt.get(), 0);
    if (!key) continue;
    std::string k(reinterpret_cast<const char*>(key),
                  static_cast<std::size_t>(sqlite3_column_bytes(stmt.get(), 0)));
    switch (sqlite3_column_int(stmt.get(), 1)) {
      case kKindInt:
        values_[k] = static_cast<int>(sqlite3_column_int64(stmt.get(), 2));
        break;
      case kKindFloat:
        values_[k] = static_cast<float>(sqlite3_column_double(stmt.get(), 2));
        break;
      case kKindString: {
        // The text is fetched before its byte count, since fetching can convert the value and
        // change its length.
        const unsigned char* text = sqlite3_column_text(stmt.get(), 2);
        values_[k] = std::string(text ? reinterpret_cast<const char*>(text) : "",
                                 static_cast<std::size_t>(sqlite3_column_bytes(stmt.get(), 2)));
        break;
      }
      default:
        break;  // a kind this version does not know: not a setting of ours
    }
  }
  // The loop also ends on an error; a partly filled map is then refused.
  if (rc != SQLITE_DONE) {
    lastError_ = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

// The caller holds mutex_. The flag stays up until the next Save; the text stays until another
// failure replaces it.
void Settings::Fail(const std::string& what) {
  failedSinceSave_ = true;
  lastError_ = "settings store " + name_ + ": " + what;
}

// The caller holds mutex_ and has already changed the map. The single statement commits by itself,
// so there is no transaction to end.
void Settings::Write(std::string_view key, const Value& value) {
  if (!db_) return;
  Statement stmt(db_, "INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)");
  if (!stmt) return Fail(sqlite3_errmsg(db_));
  // A string_view need not end in a zero, so the length is passed; SQLITE_TRANSIENT makes SQLite
  // copy the bytes.
  sqlite3_bind_text(stmt.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(stmt.get(), 2, kKindInt);
    sqlite3_bind_int64(stmt.get(), 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    sqlite3_bind_int(stmt.get(), 2, kKindFloat);
    sqlite3_bind_double(stmt.get(), 3, static_cast<double>(*f));
  } else {
    const std::string& s = std::get<std::string>(value);
    sqlite3_bind_int(stmt.get(), 2, kKindString);
    sqlite3_bind_text(stmt.get(), 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  if (sqlite3_step(stmt.get()) != SQLITE_DONE) Fail(sqlite3_errmsg(db_));
}

// True whatever the type: after SetInt, HasKey is true although GetString returns its default.
bool Settings::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

int Settings::GetInt(std::string_view key, int defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // No conversion between types: a key set to 3 with SetInt makes GetFloat with default 1.5 return
  // 1.5.
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float Settings::GetFloat(std::string_view key, float defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

void Settings::SetInt(std::string_view key, int value) {
  std::lock_guard lock(mutex_);
  // The new value may change the key's type. The lock spans map and database so that concurrent
  // setters leave both with the same last value.
  values_.insert_or_assign(std::string(key), value);
  Write(key, value);
}

void Settings::SetFloat(std::string_view key, float value) {
  std::lock_guard lock(mutex_);
  values_.insert_or_assign(std::string(key), value);
  Write(key, value);
}

void Settings::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  values_.insert_or_assign(std::string(key), std::string(value));
  Write(key, std::string(value));
}

void Settings::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  if (!db_) return;
  // The row is deleted even when the map lacks the key, as it does for a row whose kind Load
  // skipped.
  Statement stmt(db_, "DELETE FROM settings WHERE key = ?1");
  if (!stmt) return Fail(sqlite3_errmsg(db_));
  sqlite3_bind_text(stmt.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(stmt.get()) != SQLITE_DONE) Fail(sqlite3_errmsg(db_));
}

void Settings::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
  if (db_ && !Exec(db_, "DELETE FROM settings")) Fail(sqlite3_errmsg(db_));
}

bool Settings::Save() {
  std::lock_guard lock(mutex_);
  if (!db_) return true;
  // A full checkpoint syncs the journal and then the database file.
  int logFrames = 0;
  int done = 0;
  // Waits up to the busy timeout for other connections; failing to get through counts as a failed
  // save.
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, &logFrames, &done);
  if (rc != SQLITE_OK) Fail(sqlite3_errmsg(db_));
  // Reports failures since the last Save and clears them: after one failed SetInt this returns
  // false, and the next Save returns true if nothing else fails.
  bool ok = !failedSinceSave_;
  failedSinceSave_ = false;
  return ok;
}

std::string Settings::LastError() const {
  std::lock_guard lock(mutex_);
  return lastError_;
}

Settings& Settings::Shared() {
  // The factory gives a store in memory, so settings kept in this default are lost with the
  // process.
  return engine::ServiceSlot<Settings>::Get([] { return OpenInMemory(); });
}

void Settings::Install(std::unique_ptr<Settings> settings) {
  engine::ServiceSlot<Settings>::Install(std::move(settings));
}

}  // namespace platform
