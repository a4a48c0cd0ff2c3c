#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Facts about this machine that the game sends or shows (request keys, the
// support mail).
class Device {
 public:
  static constexpr const char* kAppVersion = "1.0.0";

  // The distribution's name (os-release) and the kernel, e.g.
  // "Debian GNU/Linux 12 (bookworm) / Linux 6.1.0-13-amd64".
  static std::string OperatingSystem();
  // The machine's product name from the firmware tables, else "Desktop".
  static std::string Model();
  // The user's language as a tag ("ja-JP") from LC_ALL, LC_MESSAGES or LANG;
  // "en" for the C locale or none.
  static std::string SystemLanguage();
  static std::string LanguageFromLocale(std::string_view locale);
  // A stable identifier of this installation that reveals nothing of the
  // machine: HMAC-SHA256 of /etc/machine-id keyed with the app's name, as 32
  // hex digits; without a machine id, a random one kept in `fallbackFile`.
  static std::string Identifier(const std::filesystem::path& fallbackFile);
  static std::string Identifier();  // fallback in the settings folder of Paths::Current()

  // Free space of the file system holding the cache folder.
  static std::optional<std::uint64_t> AvailableCacheBytes();
  // The same in whole MiB (available blocks x block size / 1048576,
  // truncated); 0 when unknown.
  static int AvailableCacheMB();
};

}  // namespace platform
