/*
 * Works out where the app keeps its data and cache, creates those folders for the user alone, and
 * deletes files and folder trees without following links. FromArgs and Current lead to Resolve,
 * which only computes paths; nothing is made on disk until EnsureCreated runs MakePrivateDirs on
 * both folders. The current paths sit in one slot behind a mutex. Both deleting functions open a
 * folder and pass its descriptor to DeleteAt, which names entries relative to it, so deeper levels
 * are not looked up again from the root.
 */
#include "platform/Paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {

namespace fs = std::filesystem;

namespace {

fs::path HomeDir() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return fs::path(home);
  return fs::path("/tmp");
}

// A relative value is ignored like an unset one, so the folders do not shift with the working
// directory.
fs::path XdgDir(const char* variable, const char* fallbackBelowHome) {
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return fs::path(value);
  return HomeDir() / fallbackBelowHome;
}

std::mutex& CurrentMutex() {
  static std::mutex m;
  return m;
}

std::optional<Paths>& CurrentSlot() {
  static std::optional<Paths> slot;
  return slot;
}

// Deletes one entry of the folder open as `dirFd`, without following links.
// Folders are emptied first when `recurse`.
bool DeleteAt(int dirFd, const char* name, bool recurse, bool filesOnly) {
  struct stat st {};
  if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (S_ISDIR(st.st_mode)) {
    // A skipped subfolder is a success: the caller asked for files only.
    if (filesOnly) return true;
    if (!recurse) return false;
    // O_NOFOLLOW makes the open fail if the entry became a link after the check above.
    int fd = openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = true;
    DIR* dir = fdopendir(fd);
    // Until fdopendir succeeds the descriptor is ours to close; after that closedir closes it.
    if (!dir) {
      close(fd);
      return false;
    }
    // A folder without write permission cannot lose its entries.
    if ((st.st_mode & S_IWUSR) == 0) fchmod(fd, st.st_mode | S_IRWXU);
    while (dirent* entry = readdir(dir)) {
      if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
      // The call stands left of && so that one failure does not keep later entries from being
      // tried.
      ok = DeleteAt(fd, entry->d_name, true, false) && ok;
    }
    closedir(dir);
    // A folder can be removed only when empty, so this comes after the loop.
    if (unlinkat(dirFd, name, AT_REMOVEDIR) != 0 && errno != ENOENT) ok = false;
    return ok;
  }
  // Files and links: the permission bits of the entry itself do not matter to unlink.
  return unlinkat(dirFd, name, 0) == 0 || errno == ENOENT;
}

}  // namespace

Paths::Paths(fs::path dataDir, fs::path cacheDir)
    : dataDir_(std::move(dataDir)), cacheDir_(std::move(cacheDir)) {}

Paths Paths::Resolve(const std::optional<fs::path>& baseOverride) {
  if (baseOverride && !baseOverride->empty()) {
    // Normalised by text alone: /srv/a/../run gives /srv/run/velt36-daifugo and
    // /srv/run/velt36-daifugo-cache.
    fs::path base = fs::absolute(*baseOverride).lexically_normal();
    return Paths(base / kAppFolder, base / (std::string(kAppFolder) + "-cache"));
  }
  return Paths(XdgDir("XDG_DATA_HOME", ".local/share") / kAppFolder,
               XdgDir("XDG_CACHE_HOME", ".cache") / kAppFolder);
}

fs::path Paths::SettingsFile() const {
  return dataDir_ / "settings" / "settings.sqlite";
}

fs::path Paths::CredentialsDir() const {
  return dataDir_ / "credentials";
}

bool Paths::EnsureCreated(std::string* error) const {
  return MakePrivateDirs(dataDir_, error) && MakePrivateDirs(cacheDir_, error);
}

Paths Paths::FromArgs(std::span<const std::string_view> args) {
  constexpr std::string_view flag = "--data-dir";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == flag && i + 1 < args.size()) return Resolve(fs::path(std::string(args[i + 1])));
    // An empty value after the equals sign gives an empty path, which Resolve treats as no
    // override.
    if (args[i].size() > flag.size() && args[i].substr(0, flag.size() + 1) == "--data-dir=") {
      return Resolve(fs::path(std::string(args[i].substr(flag.size() + 1))));
    }
  }
  return Resolve();
}

Paths Paths::Current() {
  std::lock_guard lock(CurrentMutex());
  auto& slot = CurrentSlot();
  // Resolved on the first call and kept, so later changes to the environment have no effect. The
  // caller gets a copy and needs no lock.
  if (!slot) slot = Resolve();
  return *slot;
}

void Paths::SetCurrent(const Paths& paths) {
  std::lock_guard lock(CurrentMutex());
  CurrentSlot() = paths;
}

bool MakePrivateDirs(const fs::path& dir, std::string* error) {
  fs::path path = fs::absolute(dir).lexically_normal();
  fs::path partial;
  for (const auto& part : path) {
    partial /= part;
    // EEXIST also covers a plain file in the way; the next mkdir then fails, or the check after
    // the loop catches it at the last part.
    if (mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
    if (error) *error = "cannot create folder " + partial.string() + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    if (error) *error = "not a folder: " + path.string();
    return false;
  }
  // A store's folder made earlier by someone else's mkdir (or an older
  // version) may be open to others; ours is tightened, since what the
  // stores keep in it is private. The folders above it stay as they are.
  if (st.st_uid == geteuid() && (st.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) {
    if (error)
      *error = "cannot make folder private: " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool DeleteFilesDirectlyIn(const fs::path& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  DIR* d = fdopendir(fd);
  if (!d) {
    close(fd);
    return false;
  }
  bool ok = true;
  while (dirent* entry = readdir(d)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    ok = DeleteAt(fd, entry->d_name, false, true) && ok;
  }
  closedir(d);
  return ok;
}

bool DeleteTree(const fs::path& path) {
  fs::path absolute = fs::absolute(path).lexically_normal();
  fs::path parent = absolute.parent_path();
  std::string name = absolute.filename().string();
  // Refuses the root and a path with a trailing slash, whose last part is empty.
  if (name.empty() || name == "." || name == "..") return false;
  int fd = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  bool ok = DeleteAt(fd, name.c_str(), true, false);
  close(fd);
  return ok;
}

std::optional<std::uint64_t> AvailableBytes(const fs::path& path) {
  struct statvfs st {};
  if (statvfs(path.c_str(), &st) != 0) return std::nullopt;
  // Blocks times block size, widened first so the product is formed in 64 bits: 1000 blocks of
  // 4096 bytes give 4096000.
  return static_cast<std::uint64_t>(st.f_bavail) * static_cast<std::uint64_t>(st.f_frsize);
}

}  // namespace platform
