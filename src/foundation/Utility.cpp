/*
 * Reads and writes whole local files, checks and joins paths, formats times, and passes web, mail
 * and vibration requests on to the platform. Text and byte saves both go through
 * WriteFileAtomically, so the target name holds either the old content or the complete new one;
 * SaveCFile can encrypt before that step, and LoadCFile can decrypt after ReadWholeFile. Two
 * folder paths and the application identifier are shared state behind one mutex. Their setters
 * have to run before AvailableStorageMB or OpenReviewPage can give a useful result, since the
 * strings start out empty.
 */
#include "foundation/Utility.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <vector>

#include "engine/scene/DateClock.h"
#include "foundation/Debug.h"
#include "foundation/RijndaelCrypt.h"
#include "platform/OperatorConfig.h"
#include "platform/StorePage.h"
#include "platform/Vibrator.h"

namespace mallowfen {
namespace {

// One mutex guards all three strings. Getters copy a string while holding the lock, so a caller
// never keeps a reference that a later setter could change.
struct PathHolder {
  std::mutex mutex;
  std::string persistentDataPath;
  std::string temporaryCachePath;
  std::string applicationIdentifier;
};

// A function-local static is built on first use, exactly once even when threads race, so it also
// works during static initialisation of other files.
PathHolder& Paths() {
  static PathHolder holder;
  return holder;
}

// write may accept only part of the data, so the loop drops the written bytes and goes on with the
// rest. Empty data succeeds without a call.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      // A signal interrupted the call before anything was written; the same bytes are tried again.
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Gives a directory that can be opened for syncing: "a/b" gives "a", "/b" gives "/" and a bare "b"
// gives ".".
std::string ParentDir(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

constexpr std::string_view kSaveSuffix = ".tmp.";
constexpr std::size_t kSaveRandom = 6;  // mkstemp's XXXXXX

// Whether `name` is one of WriteFileAtomically's temporary files.
bool IsSaveFileName(std::string_view name) {
  // At least one character must stand before the suffix, so the shortest match has 5 + 6 + 1 = 12
  // characters.
  if (name.size() <= kSaveSuffix.size() + kSaveRandom) return false;
  // For "a.tmp.Ab12Cd", 12 characters long, at is 12 - 6 - 5 = 1, where ".tmp." begins.
  const std::size_t at = name.size() - kSaveRandom - kSaveSuffix.size();
  if (name.substr(at, kSaveSuffix.size()) != kSaveSuffix) return false;
  for (char c : name.substr(name.size() - kSaveRandom))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// Writes data to a new temporary file beside path, syncs it and renames it
// over path. False (and no temporary file left) on any failure.
bool WriteFileAtomically(const std::string& path, std::string_view data) {
  std::string tmpl = path + std::string(kSaveSuffix) + std::string(kSaveRandom, 'X');
  // mkstemp replaces the X characters in place, so it needs a writable, NUL-terminated buffer;
  // afterwards name holds the real file name.
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  // The data must reach the disk before the rename. Otherwise a power loss could leave the final
  // name pointing at a file whose content was never stored.
  bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
  // close comes first in the expression so that the descriptor is released even after a failed
  // write; its own error counts as a failed save.
  ok = (::close(fd) == 0) && ok;
  // Both names are in the same folder, hence on one file system, which rename needs to swap the
  // file in a single step.
  if (ok) ok = ::rename(name.data(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(name.data());
    return false;
  }
  // Syncing the folder makes the rename itself last through a power loss. Its result is ignored
  // because the new file is already in place by then.
  int dir = ::open(ParentDir(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // Folders, devices and pipes are refused, so the loop below deals with a regular file that has
  // an end.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  // The size is only a hint for the allocation. The loop reads until end of file, so a file that
  // grows or shrinks meanwhile is still read to its actual end.
  out.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

// Local calendar fields of an instant (the process's time zone).
std::tm LocalTime(Utility::DateTime date) {
  // floor rounds towards the past, also before 1970: half a second before the epoch becomes -1,
  // where a plain cast would give 0.
  auto seconds = std::chrono::floor<std::chrono::seconds>(date);
  std::time_t t = static_cast<std::time_t>(seconds.time_since_epoch().count());
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace

platform::Secret Utility::passKey() {
  return platform::OperatorConfig::Read(&platform::OperatorConfig::filePassPhrase);
}

void Utility::SetPersistentDataPath(std::string path) {
  PathHolder& h = Paths();
  std::lock_guard lock(h.mutex);
  h.persistentDataPath = std::move(path);
}

std::string Utility::PersistentDataPath() {
  PathHolder& h = Paths();
  std::lock_guard lock(h.mutex);
  return h.persistentDataPath;
}

// The NUL test matters because the system calls take C strings: a name with an embedded NUL would
// be cut there and mean another file.
bool Utility::IsSafeFileName(std::string_view fileName) {
  if (fileName.empty() || fileName == "." || fileName == "..") return false;
  return fileName.find('/') == std::string_view::npos &&
         fileName.find('\0') == std::string_view::npos;
}

std::optional<std::string> Utility::PathCombine(std::string_view dir, std::string_view fileName) {
  if (!IsSafeFileName(fileName)) return std::nullopt;
  std::string path(dir);
  // A slash is added only when needed: "d" and "d/" both give "d/name", and an empty dir gives the
  // bare name, relative to the working directory.
  if (!path.empty() && path.back() != '/') path += '/';
  path += fileName;
  return path;
}

void Utility::SaveCFile(const std::string& filePath, std::string_view text, bool encrypt) {
  std::string content;
  if (encrypt) {
    auto cipher = RijndaelCrypt(passKey().Reveal()).Encrypt(text);
    if (!cipher) {
      // Without ciphertext the previous file goes too, so a later load finds nothing instead of
      // outdated content.
      DeleteFile(filePath);
      return;
    }
    content = std::move(*cipher);
  } else {
    content.assign(text);
  }
  // The line feed is added in plain mode as well, so LoadCFile without decryption returns the text
  // with it.
  content += '\n';
  // A failed atomic write leaves the old file untouched, so removing it is a separate step here.
  // DeleteFile returns at once for an empty path.
  if (filePath.empty() || !WriteFileAtomically(filePath, content)) DeleteFile(filePath);
}

std::optional<std::string> Utility::LoadCFile(const std::string& filePath, bool decrypt) {
  if (filePath.empty()) return std::nullopt;
  auto text = ReadWholeFile(filePath);
  if (!text) return std::nullopt;
  std::string_view view(*text);
  // substr shortens itself for files under three bytes, so the comparison just fails there.
  if (view.substr(0, 3) == "\xEF\xBB\xBF") view.remove_prefix(3);
  if (!decrypt) return std::string(view);
  try {
    return RijndaelCrypt(passKey().Reveal()).Decrypt(view);
  } catch (const RijndaelCrypt::CryptError&) {
    return std::nullopt;
  }
}

// Unlike LoadCFile, this lets CryptError through to the caller, who also chooses the pass.
std::optional<std::string> Utility::Decrypt(std::optional<std::string_view> text,
                                            std::string_view pass) {
  return RijndaelCrypt(pass).Decrypt(text);
}

int Utility::RemoveLeftoverSaveFiles(const std::string& dirPath) {
  int removed = 0;
  std::error_code ec;
  // The error code form ends the loop quietly when the folder can't be opened or a step fails;
  // what was removed up to then is still counted.
  for (std::filesystem::directory_iterator it(dirPath, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsSaveFileName(name)) continue;
    // Regular files and links only (a link is removed, never followed).
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

// lstat looks at the entry itself, so a symbolic link is removed and its target stays. Folders are
// left alone.
void Utility::DeleteFile(const std::string& filePath) {
  if (filePath.empty()) return;
  struct stat st {};
  if (::lstat(filePath.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return;
  ::unlink(filePath.c_str());
}

}  // namespace mallowfen

namespace mallowfen {

// --- Files and folders ---

bool Utility::ExistsFile(const std::string& filePath) {
  struct stat st {};
  return !filePath.empty() && ::stat(filePath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> Utility::GetFiles(const std::string& dirPath, std::string_view search) {
  std::vector<std::string> names;
  std::string pattern(search.empty() ? std::string_view("*") : search);
  std::error_code ec;
  std::filesystem::directory_iterator it(dirPath, ec);
  if (ec) return {};
  for (const auto& entry : it) {
    std::error_code typeEc;
    if (!entry.is_regular_file(typeEc)) continue;
    std::string name = entry.path().filename().string();
    // With flags 0 a leading dot gets no special treatment, so "*" also returns hidden files.
    if (::fnmatch(pattern.c_str(), name.c_str(), 0) == 0) names.push_back(std::move(name));
  }
  // The order is by bytes, not by number: "10.txt" comes before "2.txt".
  std::sort(names.begin(), names.end());
  std::vector<std::string> paths;
  paths.reserve(names.size());
  std::string prefix = dirPath;
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  for (const std::string& name : names)
    paths.push_back(prefix + name);
  return paths;
}

// On failure the earlier file keeps its content, whereas SaveCFile deletes it. An empty span
// writes an empty file.
bool Utility::SaveFileForBytes(const std::string& filePath, std::span<const uint8_t> bytes) {
  if (filePath.empty()) return false;
  return WriteFileAtomically(
      filePath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<uint8_t>> Utility::LoadFileForBytes(const std::string& filePath) {
  auto text = ReadWholeFile(filePath);
  if (!text) return std::nullopt;
  // An empty file gives an empty vector, which callers can tell apart from the nullopt of a failed
  // read.
  return std::vector<uint8_t>(text->begin(), text->end());
}

bool Utility::ExistsDirectory(const std::string& dirPath) {
  std::error_code ec;
  return !dirPath.empty() && std::filesystem::is_directory(dirPath, ec);
}

bool Utility::ClrateDirectory(const std::string& dirPath) {
  if (dirPath.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(dirPath, ec);
  // The final check decides, not the error from creating: an existing folder gives true, a regular
  // file of that name gives false.
  return std::filesystem::is_directory(dirPath, ec);
}

void Utility::DeleteDirectory(const std::string& dirPath) {
  // remove_all would also delete a plain file, so anything that is not a folder is turned away
  // first.
  if (!ExistsDirectory(dirPath)) return;
  std::error_code ec;
  std::filesystem::remove_all(dirPath, ec);
}

std::string Utility::GetFileName(std::string_view filePath) {
  size_t slash = filePath.find_last_of('/');
  // "a/b.txt" gives "b.txt", a path without a slash comes back whole, and one ending in a slash
  // gives "".
  return std::string(slash == std::string_view::npos ? filePath : filePath.substr(slash + 1));
}

// --- Dates ---

Utility::DateTime Utility::ServerTimeToDateTime(double time) {
  // Clamped to what the clock's time points hold (about 1678 to 2261).
  constexpr double kMin = -9.2e12;
  constexpr double kMax = 9.2e12;
  // NaN must go before the clamp, which would pass it through to an integer conversion with no
  // defined result. Infinities are handled by the clamp.
  if (std::isnan(time)) time = 0.0;
  time = std::clamp(time, kMin, kMax);
  auto ms = std::chrono::duration<double, std::milli>(time);
  return DateTime(std::chrono::duration_cast<DateTime::duration>(ms));
}

std::string Utility::DateTimeToString(DateTime date) {
  std::tm tm = LocalTime(date);
  char buf[64];
  // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
  std::snprintf(buf, sizeof buf, "%04d.%02d.%02d %02d:%02d.%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

std::string Utility::ServerTimeToString(double time) {
  return DateTimeToString(ServerTimeToDateTime(time));
}

void Utility::UrlAddTimeStamp(std::string& url) {
  std::tm tm = LocalTime(engine::DateClock::Now());
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  url += url.find('?') != std::string::npos ? "&" : "?";
  url += "t=";
  url += buf;
}

// --- Device and outside services ---

void Utility::SetApplicationIdentifier(std::string id) {
  PathHolder& h = Paths();
  std::lock_guard lock(h.mutex);
  h.applicationIdentifier = std::move(id);
}

std::string Utility::ApplicationIdentifier() {
  PathHolder& h = Paths();
  std::lock_guard lock(h.mutex);
  return h.applicationIdentifier;
}

void Utility::SetTemporaryCachePath(std::string path) {
  PathHolder& h = Paths();
  std::lock_guard lock(h.mutex);
  h.temporaryCachePath = std::move(path);
}

std::string Utility::TemporaryCachePath() {
  PathHolder& h = Paths();
  std::lock_guard lock(h.mutex);
  return h.temporaryCachePath;
}

void Utility::OpenWeb(const std::string& url) {
  platform::OpenOutsideAddress(url);
}

std::string Utility::EscapeDataString(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Where char is signed, bytes from 0x80 up would be negative and c >> 4 would index outside
    // kHex. As unsigned, 0xC3 gives "%C3".
    auto c = static_cast<unsigned char>(ch);
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_' || c == '.' || c == '~';
    if (unreserved) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Escaping keeps the fields apart: a subject "a&b" becomes "a%26b" and can't start a new field.
void Utility::OpenMailer(const std::string& mailadress, std::string_view subject,
                         std::string_view body) {
  OpenWeb("mailto:" + mailadress + "?subject=" + EscapeDataString(subject) +
          "&body=" + EscapeDataString(body));
}

void Utility::OpenReviewPage(std::string_view appId) {
  (void)appId;
  // The identifier is copied in an inner block so that the mutex is released before the platform
  // call.
  std::string id;
  {
    PathHolder& h = Paths();
    std::lock_guard lock(h.mutex);
    id = h.applicationIdentifier;
  }
  OpenWeb("market://details?id=" + id + "/");
}

void Utility::Vibrate() {
  platform::Vibrator& vibrator = platform::Vibrator::Shared();
  if (vibrator.hasVibrator()) vibrator.Vibrate();
}

int Utility::AvailableStorageMB() {
  std::string path = TemporaryCachePath();
  if (path.empty()) return 0;
  struct statvfs st {};
  if (::statvfs(path.c_str(), &st) != 0) return 0;
  // Both factors are widened first, since the product can exceed 32 bits: 262144 blocks of 4096
  // bytes are 1073741824 bytes, or 1024 MiB.
  unsigned long long bytes =
      static_cast<unsigned long long>(st.f_bavail) * static_cast<unsigned long long>(st.f_frsize);
  unsigned long long mb = bytes / 1048576ull;
  return mb > static_cast<unsigned long long>(INT_MAX) ? INT_MAX : static_cast<int>(mb);
}

// The steady clock ignores changes to the wall clock. Fractions are cut, so 1.9 ms reads as 1.
int64_t Utility::Stopwatch::ElapsedMilliseconds() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start)
      .count();
}

Utility::Stopwatch Utility::StartStopWatch() {
  return Stopwatch{std::chrono::steady_clock::now()};
}

// The stopwatch is only read, so it can be passed again and then reports the time since the same
// start.
void Utility::StopStopWach(const Stopwatch* stopWatch, std::string_view msg) {
  if (!stopWatch) return;
  Debug::Log("【" + std::string(msg) +
             " [計測時間 : " + std::to_string(stopWatch->ElapsedMilliseconds()) + "ms]】");
}

}  // namespace mallowfen
