#pragma once

#include <string>

// A package whose download timed out and that waits for a retry.
class DownLoadingError {
 public:
  static constexpr int maxRetryCount = 2;

  std::string error;  // text of the first error ("TimeOut")
  int retry = 0;      // retries already made

  explicit DownLoadingError(std::string text = {}) : error(std::move(text)) {}

  bool IsRetry() const { return retry < maxRetryCount; }
  void CountUpRetry() { ++retry; }
};
