#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct evp_md_ctx_st;

// The streaming receiver of one package download. The body goes into
// "<path>.part" in blocks of the receive buffer's size while its bytes are
// counted and hashed (SHA-256); only a complete body whose size and hash
// match what the version list says is renamed to `path`. A package the list
// does not name (no expectation) is renamed once complete, and is still
// opened only through the package reader, which checks every member's CRC.
class FileDownloadHandler {
 public:
  static constexpr std::size_t kBufferSize = 262144;

  struct Expectation {
    std::uint64_t size = 0;
    std::string sha256;  // lower-case hex
  };

  // Creates (or truncates) "<path>.part". `name` is the file name (the hash).
  FileDownloadHandler(std::string name, std::string path, std::size_t bufferSize = kBufferSize,
                      std::optional<Expectation> expect = std::nullopt);
  ~FileDownloadHandler();
  FileDownloadHandler(const FileDownloadHandler&) = delete;
  FileDownloadHandler& operator=(const FileDownloadHandler&) = delete;

  const std::string name;
  const std::string path;
  std::string PartPath() const { return path + ".part"; }

  // False (the transfer ends) when the file could not be written or the body
  // runs past the expected size.
  bool ReceiveData(const char* data, std::size_t length);
  void ReceiveContentLengthHeader(std::uint64_t length) { contentLength_ = length; }
  // Flushes and closes the part file, then renames it to `path` when the
  // body is what was expected; otherwise deletes it. True when the file is
  // in place.
  bool CompleteContent();
  // Closes the part file and deletes it; errors are swallowed. Nothing
  // happens to a file already completed.
  void FailedFinish();

  std::uint64_t received() const { return received_; }
  bool completed() const { return completed_; }
  // Frame clock of the last block received (set by the owner at the start).
  float lastReceiveTime = 0;

 private:
  bool Flush();
  void Close();

  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  std::uint64_t received_ = 0;
  std::uint64_t contentLength_ = 0;
  std::optional<Expectation> expect_;
  evp_md_ctx_st* sha_ = nullptr;
  bool failed_ = false;
  bool completed_ = false;
};
