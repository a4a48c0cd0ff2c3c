/*
 * Collects facts about the machine from system files, the environment and the file system. Text
 * read from system files passes through `Printable`, and an empty result means the source was
 * missing or useless, which selects the next fallback. The identifier prefers a keyed hash of the
 * machine id and turns to a stored random one only when that gives nothing.
 */
#include "platform/Device.h"

#include <fcntl.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Paths.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, the same as an empty first line.
std::string ReadFirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// Keeps ASCII 0x20 to 0x7e, so control characters and the bytes of non-ASCII letters vanish, then
// trims spaces at both ends.
std::string Printable(std::string_view text) {
  std::string out;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) out.push_back(c);
  }
  while (!out.empty() && out.back() == ' ')
    out.pop_back();
  while (!out.empty() && out.front() == ' ')
    out.erase(out.begin());
  return out;
}

std::string Hex(const unsigned char* bytes, std::size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    out.push_back(digits[bytes[i] >> 4]);
    out.push_back(digits[bytes[i] & 15]);
  }
  return out;
}

// Lets `Identifier` reject a damaged or edited fallback file and make a new id.
bool IsHexId(const std::string& s) {
  if (s.size() != 32) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

std::string Device::OperatingSystem() {
  std::string pretty;
  std::ifstream release("/etc/os-release");
  for (std::string line; std::getline(release, line);) {
    // `rfind` with position 0 tests only the start of the line; the prefix is 12 characters long,
    // hence `substr(12)`.
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      pretty = line.substr(12);
      if (pretty.size() >= 2 && pretty.front() == '"' && pretty.back() == '"') {
        pretty = pretty.substr(1, pretty.size() - 2);
      }
      pretty = Printable(pretty);
      break;
    }
  }
  utsname u{};
  std::string kernel =
      uname(&u) == 0 ? Printable(std::string(u.sysname) + " " + u.release) : std::string("Linux");
  return pretty.empty() ? kernel : pretty + " / " + kernel;
}

std::string Device::Model() {
  std::string model = Printable(ReadFirstLine("/sys/devices/virtual/dmi/id/product_name"));
  return model.empty() ? "Desktop" : model;
}

// Cuts the encoding and modifier, then turns underscores into hyphens: "ja_JP.UTF-8" becomes
// "ja_JP", then "ja-JP". Any other character makes the whole answer "en".
std::string Device::LanguageFromLocale(std::string_view locale) {
  std::string_view base = locale.substr(0, locale.find_first_of(".@"));
  if (base.empty() || base == "C" || base == "POSIX") return "en";
  std::string out;
  for (char c : base) {
    if (c == '_') {
      out.push_back('-');
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      out.push_back(c);
    } else {
      return "en";
    }
  }
  return out;
}

std::string Device::SystemLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // The first variable that is not empty decides, even if it is "C": LC_ALL=C gives "en"
    // whatever LANG says.
    if (value && value[0] != '\0') return LanguageFromLocale(value);
  }
  return "en";
}

std::string Device::Identifier(const fs::path& fallbackFile) {
  std::string machine = Printable(ReadFirstLine("/etc/machine-id"));
  if (!machine.empty()) {
    static const char key[] = "velt36-daifugo device identifier";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // `sizeof key - 1` leaves out the terminating zero. Changing the key text would change the
    // identifier of every machine that has a machine id.
    if (HMAC(EVP_sha256(), key, sizeof key - 1,
             reinterpret_cast<const unsigned char*>(machine.data()), machine.size(), digest,
             &length)) {
      // Half of the 32-byte digest is used, giving 32 hex digits, the same length as the random
      // id.
      return Hex(digest, 16);
    }
  }
  std::string kept = ReadFirstLine(fallbackFile);
  if (IsHexId(kept)) return kept;
  unsigned char random[16];
  if (RAND_bytes(random, sizeof random) != 1) return std::string(32, '0');
  std::string id = Hex(random, sizeof random);
  if (MakePrivateDirs(fallbackFile.parent_path())) {
    std::ofstream(fallbackFile) << id << "\n";
  }
  return id;
}

std::string Device::Identifier() {
  return Identifier(Paths::Current().SettingsFile().parent_path() / "device-id");
}

std::optional<std::uint64_t> Device::AvailableCacheBytes() {
  const fs::path cache = Paths::Current().CacheDir();
  // The folder may not exist yet; its nearest existing parent is on the same file system.
  fs::path probe = cache;
  std::error_code ec;
  // The root folder is its own parent, so that comparison is what ends the climb there.
  while (!probe.empty() && !fs::exists(probe, ec) && probe != probe.parent_path()) {
    probe = probe.parent_path();
  }
  return AvailableBytes(probe.empty() ? fs::path("/") : probe);
}

int Device::AvailableCacheMB() {
  auto bytes = AvailableCacheBytes();
  if (!bytes) return 0;
  std::uint64_t mb = *bytes / 1048576u;
  // Clamps before the cast so the value fits an int. Division truncates: 3000000 bytes give 2.
  return mb > 0x7fffffffu ? 0x7fffffff : static_cast<int>(mb);
}

}  // namespace platform
