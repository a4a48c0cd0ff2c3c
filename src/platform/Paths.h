#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The app's own folders on this machine.
//
// The persistent data folder holds the game's files (master tables, asset
// packages, version lists); the stored settings and the credential store live
// in subfolders of it, so that wiping the files directly in the data folder
// leaves them to their own delete operations. The folders always end in the
// app's own name, also when overridden, so that wiping them can never touch
// another program's files.
class Paths {
 public:
  static constexpr const char* kAppFolder = "velt36-daifugo";

  // $XDG_DATA_HOME/velt36-daifugo and $XDG_CACHE_HOME/velt36-daifugo (the XDG
  // defaults ~/.local/share and ~/.cache when unset or not absolute). With
  // `baseOverride` (the --data-dir option), the data folder is
  // <base>/velt36-daifugo and the cache folder <base>/velt36-daifugo-cache.
  static Paths Resolve(const std::optional<std::filesystem::path>& baseOverride = std::nullopt);

  // `Resolve` with the value of "--data-dir DIR" (or "--data-dir=DIR") when
  // the arguments hold one.
  static Paths FromArgs(std::span<const std::string_view> args);

  // Exactly the given folders (tests).
  Paths(std::filesystem::path dataDir, std::filesystem::path cacheDir);

  const std::filesystem::path& DataDir() const { return dataDir_; }
  const std::filesystem::path& CacheDir() const { return cacheDir_; }

  // <data>/settings/settings.sqlite
  std::filesystem::path SettingsFile() const;
  // <data>/credentials (a folder only the user may enter)
  std::filesystem::path CredentialsDir() const;

  // Creates the data and cache folders (mode 0700 for new ones). False with
  // a message naming the folder when one cannot be made.
  bool EnsureCreated(std::string* error = nullptr) const;

  // The folders the game uses; `Resolve()` until `SetCurrent` is called
  // (once, at start).
  static Paths Current();
  static void SetCurrent(const Paths& paths);

 private:
  std::filesystem::path dataDir_;
  std::filesystem::path cacheDir_;
};

// Deletes every regular file or symbolic link directly in `dir` (a link is
// removed as a link, never followed; subfolders and their contents stay).
// Read-only files are removed too. Returns false when something could not be
// deleted; it still deletes everything else it can.
bool DeleteFilesDirectlyIn(const std::filesystem::path& dir);

// Deletes `path` and, when it is a real folder, everything below it. Symbolic
// links are removed as links and never followed. False when something stayed.
bool DeleteTree(const std::filesystem::path& path);

// Free space for an unprivileged user on the file system that holds `path`,
// in bytes; none when the file system cannot be queried.
std::optional<std::uint64_t> AvailableBytes(const std::filesystem::path& path);

// mkdir -p with mode 0700 for every folder it makes; refuses a symbolic link
// at the last component, and tightens that last folder to 0700 when it is
// ours and open to others (the folders above it are left as they are). Used
// by the stores.
bool MakePrivateDirs(const std::filesystem::path& dir, std::string* error = nullptr);

}  // namespace platform
