/*
 * Replaces a private file by writing a temporary one beside it and renaming that over the target,
 * and reads files back under a size limit.
 */
#include "platform/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>

namespace platform {
namespace fs = std::filesystem;

namespace {

bool WriteAll(int fd, std::string_view text) {
  // write may take only part of the text, so the rest is offered again.
  while (!text.empty()) {
    ssize_t n = write(fd, text.data(), text.size());
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool WritePrivateFile(const fs::path& folder, std::string_view name, std::string_view text) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) return false;
  chmod(folder.c_str(), 0700);
  static std::atomic<unsigned> counter{0};
  // Process id plus counter keeps concurrent writers apart, and the same folder keeps the rename
  // on one file system.
  fs::path temp = folder / ("." + std::string(name) + "." + std::to_string(getpid()) + "." +
                            std::to_string(counter.fetch_add(1)) + ".tmp");
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The data is synced before the rename, so the target's name does not come to stand for
  // unwritten text.
  bool ok = fchmod(fd, 0600) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
  // close stands first so that it runs after a failure too.
  ok = close(fd) == 0 && ok;
  fs::path target = folder / std::string(name);
  if (ok) ok = rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

std::optional<std::string> ReadPrivateFile(const fs::path& file, std::size_t maxBytes) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  auto size = fs::file_size(file, ec);
  if (ec || size > maxBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text;
}

}  // namespace platform
