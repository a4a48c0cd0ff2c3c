/*
 * Hashes bytes, reads files and writes zip archives and plain files for the asset generator. Both
 * writers fill path + ".tmp" first and rename it onto the target as their last step, so a throw
 * before that leaves the old target in place. WriteArchive fixes each member's time, mode and
 * compression, which keeps the output a function of the members alone. WriteFileIfChanged reads
 * the old file through ReadFileBytes to decide whether to write at all.
 */
#include "Archive.h"

#include <openssl/evp.h>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace assetgen {
namespace {

namespace fs = std::filesystem;

std::string Hex(const unsigned char* d, unsigned n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned i = 0; i < n; ++i) {
    out += digits[d[i] >> 4];
    out += digits[d[i] & 15];
  }
  return out;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
  // The size test comes first because the unsigned subtraction below would wrap for a string
  // shorter than the suffix.
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::string Sha256Hex(const Bytes& bytes) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned n = 0;
  EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_sha256(), nullptr);
  return Hex(md, n);
}

std::string Sha256Hex(const std::string& text) {
  return Sha256Hex(Bytes(text.begin(), text.end()));
}

void WriteArchive(const std::string& path,
                  const std::vector<std::pair<std::string, Bytes>>& members) {
  // 2020-01-01 00:00:00; the process runs in UTC (see main), so the DOS time
  // written from it is the same on every machine.
  const std::time_t stamp = 1577836800;
  std::string tmp = path + ".tmp";
  int err = 0;
  auto reason = [](int code) {
    zip_error_t why;
    zip_error_init_with_code(&why, code);
    std::string text = zip_error_strerror(&why);
    zip_error_fini(&why);
    return text;
  };
  // A clean clone's full test run once saw this open fail for a fresh name in
  // a fresh folder, and a second run pass: the reason is said, and the open
  // tried again before giving up.
  zip_t* z = nullptr;
  for (int attempt = 1; !z; ++attempt) {
    z = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (z) break;
    if (attempt == 3) throw std::runtime_error("cannot create " + tmp + ": " + reason(err));
    std::fprintf(stderr, "assetgen: cannot create %s (%s); trying again\n", tmp.c_str(),
                 reason(err).c_str());
    // Waits 50 ms after the first failure and 100 ms after the second; the third throws above.
    std::this_thread::sleep_for(std::chrono::milliseconds(50 * attempt));
  }
  for (const auto& [name, data] : members) {
    // libzip reads member data only in zip_close, so each source gets its own heap copy. An empty
    // member still asks for one byte, since malloc(0) may return null.
    void* copy = std::malloc(data.empty() ? 1 : data.size());
    if (!data.empty()) std::memcpy(copy, data.data(), data.size());
    // The final 1 hands the copy to the source, which frees it; only when no source was made is it
    // freed here.
    zip_source_t* src = zip_source_buffer(z, copy, data.size(), 1);
    if (!src) {
      std::free(copy);
      zip_discard(z);
      throw std::runtime_error("zip source failed for " + name);
    }
    // Success passes the source to the archive; on failure it is still ours to free. Without an
    // overwrite flag, a duplicate name fails here.
    zip_int64_t idx = zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8);
    if (idx < 0) {
      zip_source_free(src);
      zip_discard(z);
      throw std::runtime_error("cannot add " + name + " to " + path);
    }
    auto i = static_cast<zip_uint64_t>(idx);
    // These formats are already compressed. The match is case-sensitive, so "a.PNG" is deflated.
    bool packed = EndsWith(name, ".png") || EndsWith(name, ".jpg");
    zip_set_file_compression(z, i, packed ? ZIP_CM_STORE : ZIP_CM_DEFLATE, packed ? 0 : 9);
    zip_file_set_mtime(z, i, stamp, 0);
    // Unix mode sits in the upper 16 bits: a regular file, rw-r--r--.
    zip_file_set_external_attributes(z, i, 0, ZIP_OPSYS_UNIX, 0100644u << 16);
  }
  if (zip_close(z) != 0) {
    // A failed close leaves the archive open, so its message is copied before the discard frees
    // it.
    std::string why = zip_strerror(z);
    zip_discard(z);
    throw std::runtime_error("cannot write " + path + ": " + why);
  }
  fs::rename(tmp, path);
}

Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool WriteFileIfChanged(const std::string& path, const Bytes& bytes) {
  std::error_code ec;
  // Comparing sizes first avoids reading a file that must differ anyway.
  if (fs::exists(path, ec) && fs::file_size(path, ec) == bytes.size() &&
      ReadFileBytes(path) == bytes) {
    return false;
  }
  fs::create_directories(fs::path(path).parent_path(), ec);
  std::string tmp = path + ".tmp";
  {
    // The inner scope closes the stream before the rename.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + tmp);
  }
  fs::rename(tmp, path);
  return true;
}

}  // namespace assetgen
