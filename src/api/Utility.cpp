/*
 * Saves and loads text files, optionally encrypted, and builds paths for them. A save writes a
 * temporary file and renames it over the target, so a reader finds the old content or the new, not
 * a mixture; a failed save deletes the target. The data directory is guarded by a mutex, while
 * passKey is a plain static that must hold the same value for a save and its later load.
 */
#include "api/Utility.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "api/RijndaelCrypt.h"

namespace mallowfen {
namespace {

struct PathHolder {
  std::mutex mutex;
  std::string persistentDataPath;
};

// A function-local static is built on first use, so this works even during static initialisation.
PathHolder& Paths() {
  static PathHolder holder;
  return holder;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // write may accept fewer bytes than asked: if 4 of 10 are taken, the loop goes on with the
    // other 6. EINTR just repeats the call.
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// "a" gives ".", "/a" gives "/" and "/x/a" gives "/x".
std::string ParentDir(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Writes data to a new temporary file beside path, syncs it and renames it
// over path. False (and no temporary file left) on any failure.
bool WriteFileAtomically(const std::string& path, std::string_view data) {
  // Kept in the target's directory because rename cannot cross file systems.
  std::string tmpl = path + ".tmp.XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  // Synced before the rename; otherwise a power loss could leave the final name on incomplete
  // data.
  bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
  // close stands first so that it runs even after a failed write.
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(name.data(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(name.data());
    return false;
  }
  // Syncing the directory makes the rename itself durable. A failure here is ignored because the
  // new file is already in place.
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
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  // The size is only a hint for the allocation; the loop reads until end of file.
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

}  // namespace

std::string Utility::passKey;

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

bool Utility::IsSafeFileName(std::string_view fileName) {
  if (fileName.empty() || fileName == "." || fileName == "..") return false;
  // A slash could lead out of the directory, and a NUL would cut the path short in the system
  // calls.
  return fileName.find('/') == std::string_view::npos &&
         fileName.find('\0') == std::string_view::npos;
}

std::optional<std::string> Utility::PathCombine(std::string_view dir, std::string_view fileName) {
  if (!IsSafeFileName(fileName)) return std::nullopt;
  std::string path(dir);
  // "/d" and "/d/" both lead to "/d/f"; an empty dir leaves the bare file name.
  if (!path.empty() && path.back() != '/') path += '/';
  path += fileName;
  return path;
}

void Utility::SaveCFile(const std::string& filePath, std::string_view text, bool encrypt) {
  std::string content;
  if (encrypt) {
    auto cipher = RijndaelCrypt(passKey).Encrypt(text);
    if (!cipher) {
      // Removes the old file too, so a later load finds nothing instead of outdated content.
      DeleteFile(filePath);
      return;
    }
    content = std::move(*cipher);
  } else {
    content.assign(text);
  }
  // Added after encryption and not stripped on load: saving "abc" unencrypted loads back as four
  // characters.
  content += '\n';
  if (filePath.empty() || !WriteFileAtomically(filePath, content)) DeleteFile(filePath);
}

std::optional<std::string> Utility::LoadCFile(const std::string& filePath, bool decrypt) {
  if (filePath.empty()) return std::nullopt;
  auto text = ReadWholeFile(filePath);
  if (!text) return std::nullopt;
  std::string_view view(*text);
  // Drops a UTF-8 byte order mark, which would otherwise be handed to Decrypt as cipher text.
  if (view.substr(0, 3) == "\xEF\xBB\xBF") view.remove_prefix(3);
  if (!decrypt) return std::string(view);
  try {
    return RijndaelCrypt(passKey).Decrypt(view);
  } catch (const RijndaelCrypt::CryptError&) {
    return std::nullopt;
  }
}

std::optional<std::string> Utility::Decrypt(std::optional<std::string_view> text,
                                            std::string_view pass) {
  // Unlike LoadCFile, this lets a CryptError reach the caller.
  return RijndaelCrypt(pass).Decrypt(text);
}

void Utility::DeleteFile(const std::string& filePath) {
  if (filePath.empty()) return;
  struct stat st {};
  // lstat does not follow links, so a symbolic link is removed itself and its target stays;
  // directories are left alone.
  if (::lstat(filePath.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return;
  ::unlink(filePath.c_str());
}

}  // namespace mallowfen
