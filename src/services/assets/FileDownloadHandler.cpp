/*
 * Receives a download block by block, hashing and buffering it into a part file that takes its
 * final name only after the checks pass. The first error sets failed_, which is never cleared:
 * later blocks are refused and CompleteContent can only clean up. A handler destroyed before
 * completion removes its part file.
 */
#include "services/assets/FileDownloadHandler.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/scene/Time.h"

namespace {

// Writes the high half of each byte first: 0xAF becomes "af".
std::string Hex(const unsigned char* bytes, unsigned int n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (unsigned int i = 0; i < n; ++i) {
    out.push_back(digits[bytes[i] >> 4]);
    out.push_back(digits[bytes[i] & 15]);
  }
  return out;
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

void RemoveQuietly(const std::string& path) {
  std::error_code ec;
  // remove() deletes a link itself, never what it points to.
  std::filesystem::remove(path, ec);
}

}  // namespace

FileDownloadHandler::FileDownloadHandler(std::string fileName, std::string filePath,
                                         std::size_t bufferSize, std::optional<Expectation> expect)
    : name(std::move(fileName)),
      path(std::move(filePath)),
      buffer_(std::max<std::size_t>(bufferSize, 1)),
      expect_(std::move(expect)) {
  // Hex() writes lower case and the hashes are compared as text, so the expected one is brought to
  // the same case.
  if (expect_) expect_->sha256 = Lower(expect_->sha256);
  lastReceiveTime = engine::Time::unscaledTime();
  const std::string part = PartPath();
  RemoveQuietly(part);  // a stale part or a link planted under its name
  // The "x" mode refuses a name that already exists, so the removal above has to come first.
  file_ = std::fopen(part.c_str(), "wbx");
  if (!file_) failed_ = true;
  sha_ = EVP_MD_CTX_new();
  if (!sha_ || EVP_DigestInit_ex(sha_, EVP_sha256(), nullptr) != 1) failed_ = true;
}

FileDownloadHandler::~FileDownloadHandler() {
  if (!completed_) FailedFinish();
  if (sha_) EVP_MD_CTX_free(sha_);
}

bool FileDownloadHandler::ReceiveData(const char* data, std::size_t length) {
  lastReceiveTime = engine::Time::unscaledTime();
  if (failed_ || !file_) return false;
  // Tested before hashing and writing, so an overrunning block leaves no trace: with 90 of 100
  // bytes received, a block of 20 is refused whole.
  if (expect_ && received_ + length > expect_->size) {
    failed_ = true;
    return false;
  }
  if (EVP_DigestUpdate(sha_, data, length) != 1) {
    failed_ = true;
    return false;
  }
  received_ += length;
  // With 262000 of 262144 bytes used, a block of 400 fills the last 144, is flushed, and leaves
  // 256 in the buffer.
  while (length > 0) {
    std::size_t n = std::min(length, buffer_.size() - used_);
    std::memcpy(buffer_.data() + used_, data, n);
    used_ += n;
    data += n;
    length -= n;
    if (used_ == buffer_.size() && !Flush()) return false;
  }
  return true;
}

bool FileDownloadHandler::Flush() {
  if (used_ == 0) return true;
  if (!file_ || std::fwrite(buffer_.data(), 1, used_, file_) != used_) {
    failed_ = true;
    return false;
  }
  used_ = 0;
  return true;
}

void FileDownloadHandler::Close() {
  if (file_) {
    // Closing can still report a failed write. The stream is unusable afterwards either way, so
    // the pointer is cleared.
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
  }
}

bool FileDownloadHandler::CompleteContent() {
  if (completed_) return true;
  bool ok = !failed_ && file_ && Flush() && std::fflush(file_) == 0;
  Close();
  ok = ok && !failed_;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (ok && EVP_DigestFinal_ex(sha_, digest, &n) != 1) ok = false;
  if (ok && expect_) ok = received_ == expect_->size && Hex(digest, n) == expect_->sha256;
  // Without an expectation the announced length is the only check, and 0 means that none was
  // announced.
  if (ok && !expect_ && contentLength_ > 0) ok = received_ == contentLength_;
  std::error_code ec;
  if (ok) {
    std::filesystem::rename(PartPath(), path, ec);
    ok = !ec;
  }
  if (!ok) {
    failed_ = true;
    RemoveQuietly(PartPath());
    return false;
  }
  completed_ = true;
  return true;
}

void FileDownloadHandler::FailedFinish() {
  if (completed_) return;
  failed_ = true;
  Close();
  RemoveQuietly(PartPath());
}
