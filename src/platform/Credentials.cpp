/*
 * Stores small secrets by key, either in one private file or in memory. The file store keeps no
 * cache: a lookup or change takes the mutex, checks the folder, reads and decodes the whole file,
 * and a change then writes a complete replacement and renames it into place. Decoded values are
 * wiped before the call returns. The helpers `Read` and `Write` do not lock, so their callers must
 * already hold `mutex_`.
 */
#include "platform/Credentials.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "engine/scene/ServiceSlot.h"
#include "platform/Paths.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// File format: one entry per line, "<hex key> <hex value>\n". Hex keeps any
// byte of a key or value from breaking the line structure.
std::string ToHex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // The unsigned type matters: a byte such as 0xE3 held in a signed char would give a negative
  // index into `digits`.
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Accepts only what `ToHex` produces, so an odd length or an uppercase digit gives none. "4a"
// becomes 4 * 16 + 10 = 74, the letter J; empty input gives an empty string, which is how an empty
// value survives a round trip.
std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int hi = HexValue(hex[i]);
    int lo = HexValue(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<char>(hi * 16 + lo));
  }
  return out;
}

// A write's temporary file: ".credentials-" + 16 hex digits + ".tmp".
constexpr std::string_view kTempPrefix = ".credentials-";
constexpr std::string_view kTempSuffix = ".tmp";

// Guards the deletion in `RemoveLeftovers`, so it must match the names `Write` builds: 13 + 16 + 4
// = 33 characters. The live file "credentials" cannot match.
bool IsTempName(std::string_view name) {
  if (name.size() != kTempPrefix.size() + 16 + kTempSuffix.size()) return false;
  if (!name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix)) return false;
  for (char c : name.substr(kTempPrefix.size(), 16))
    if (HexValue(c) < 0) return false;
  return true;
}

// OPENSSL_cleanse is used because a plain memset before `clear` could be optimised away.
void Wipe(std::string& s) {
  if (!s.empty()) OPENSSL_cleanse(s.data(), s.size());
  s.clear();
}

// `write` may take only part of the data, so the loop resumes at `done`. A signal before any byte
// was written is retried; a result of 0 counts as failure, so the loop cannot spin.
bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

Credentials& Credentials::Shared() {
  return engine::ServiceSlot<Credentials>::Get(
      [] { return std::make_unique<MemoryCredentials>(); });
}

void Credentials::Install(std::unique_ptr<Credentials> credentials) {
  engine::ServiceSlot<Credentials>::Install(std::move(credentials));
}

FileCredentials::FileCredentials(fs::path folder) : folder_(std::move(folder)) {}

bool FileCredentials::PrepareFolder() const {
  if (!MakePrivateDirs(folder_)) return false;
  struct stat st {};
  // lstat looks at the folder's own entry, so a symbolic link fails S_ISDIR even when its target
  // is a proper folder.
  if (lstat(folder_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
    return false;
  }
  if ((st.st_mode & 0777) != 0700 && chmod(folder_.c_str(), 0700) != 0) return false;
  return true;
}

std::optional<FileCredentials::Entries> FileCredentials::Read() const {
  if (!PrepareFolder()) return std::nullopt;
  int fd = open(File().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // Only a missing file counts as an empty store, which lets the first `Set` create it. Any
    // other error must stay a failure, or `Set` would replace entries it could not read.
    if (errno == ENOENT) return Entries{};
    return std::nullopt;
  }
  struct stat st {};
  // The checks use the open descriptor, so they describe the very file that is read, even if the
  // name is replaced meanwhile. Mode 0640 & 077 leaves 040 and is refused; 0600 leaves 0.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
      (st.st_mode & 077) != 0) {
    close(fd);
    return std::nullopt;
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      OPENSSL_cleanse(buffer, sizeof buffer);
      Wipe(text);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  OPENSSL_cleanse(buffer, sizeof buffer);

  Entries entries;
  std::size_t start = 0;
  bool ok = true;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a newline is still parsed.
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    std::size_t space = line.find(' ');
    auto key = space == std::string_view::npos ? std::nullopt : FromHex(line.substr(0, space));
    auto value = space == std::string_view::npos ? std::nullopt : FromHex(line.substr(space + 1));
    // One malformed line fails the whole read. Returning the entries parsed so far would make the
    // next `Set` write back only those and lose the rest.
    if (!key || !value) {
      ok = false;
      break;
    }
    entries.insert_or_assign(std::move(*key), std::move(*value));
  }
  // `line` points into `text`, so the wipe has to wait until parsing is over.
  Wipe(text);
  if (!ok) {
    for (auto& [k, v] : entries)
      Wipe(v);
    return std::nullopt;
  }
  return entries;
}

bool FileCredentials::Write(const Entries& entries) const {
  if (!PrepareFolder()) return false;
  unsigned char random[8];
  if (RAND_bytes(random, sizeof random) != 1) return false;
  // The temporary file sits in the same folder because rename replaces atomically only within one
  // file system. Eight random bytes give the 16 hex digits `IsTempName` expects.
  fs::path temp = folder_ / (std::string(kTempPrefix) +
                             ToHex(std::string_view(reinterpret_cast<char*>(random), 8)) +
                             std::string(kTempSuffix));
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::string text;
  for (const auto& [key, value] : entries) {
    text += ToHex(key);
    text += ' ';
    text += ToHex(value);
    text += '\n';
  }
  // The data is synced before the rename, so a crash cannot leave the final name on a half-written
  // file. fchmod sets the exact mode whatever the umask removed at creation.
  bool ok = fchmod(fd, 0600) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
  Wipe(text);
  // `close` comes first in the expression so that the descriptor is released even when an earlier
  // step failed.
  ok = close(fd) == 0 && ok;
  if (ok) ok = rename(temp.c_str(), File().c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  // Syncing the folder makes the rename itself durable. Its result does not change the answer,
  // since the new file is already in place.
  int dirFd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return true;
}

int FileCredentials::RemoveLeftovers() {
  std::lock_guard lock(mutex_);
  if (!PrepareFolder()) return 0;
  int removed = 0;
  std::error_code ec;
  // An iteration error ends the loop, and the count so far is returned.
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    if (!IsTempName(it->path().filename().string())) continue;
    struct stat st {};
    if (lstat(it->path().c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    if (unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

std::optional<std::string> FileCredentials::Get(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto entries = Read();
  if (!entries) return std::nullopt;
  std::optional<std::string> result;
  auto it = entries->find(key);
  // The value is copied out before the loop below wipes the map.
  if (it != entries->end()) result = it->second;
  for (auto& [k, v] : *entries)
    Wipe(v);
  return result;
}

// Reading, changing and writing happen under one lock; otherwise two calls could start from the
// same entries and the later rename would drop the other's change.
bool FileCredentials::Set(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  auto entries = Read();
  if (!entries) return false;
  entries->insert_or_assign(std::string(key), std::string(value));
  bool ok = Write(*entries);
  for (auto& [k, v] : *entries)
    Wipe(v);
  return ok;
}

// A key that is not there counts as deleted, and the file is left untouched.
bool FileCredentials::Delete(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto entries = Read();
  if (!entries) return false;
  auto it = entries->find(key);
  bool ok = true;
  if (it != entries->end()) {
    entries->erase(it);
    ok = Write(*entries);
  }
  for (auto& [k, v] : *entries)
    Wipe(v);
  return ok;
}

// Does not parse the file, so a store whose contents `Read` rejects can still be cleared.
bool FileCredentials::DeleteAll() {
  std::lock_guard lock(mutex_);
  if (!PrepareFolder()) return false;
  return unlink(File().c_str()) == 0 || errno == ENOENT;
}

std::optional<std::string> MemoryCredentials::Get(std::string_view key) {
  std::lock_guard lock(mutex_);
  if (failing_) return std::nullopt;
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

bool MemoryCredentials::Set(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  if (failing_) return false;
  entries_.insert_or_assign(std::string(key), std::string(value));
  return true;
}

bool MemoryCredentials::Delete(std::string_view key) {
  std::lock_guard lock(mutex_);
  if (failing_) return false;
  auto it = entries_.find(key);
  if (it != entries_.end()) entries_.erase(it);
  return true;
}

bool MemoryCredentials::DeleteAll() {
  std::lock_guard lock(mutex_);
  if (failing_) return false;
  entries_.clear();
  return true;
}

// Entries stay in place while failing is on, and can be read again once it is turned off.
void MemoryCredentials::SetFailing(bool failing) {
  std::lock_guard lock(mutex_);
  failing_ = failing;
}

}  // namespace platform
