#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/UrlOpener.h"

namespace platform {

// Records what would have been opened and what was refused (tests, scenario runs, and the
// opener of a run that installed none).
class RecordingUrlOpener final : public UrlOpener {
 public:
  const std::vector<std::string>& opened() const { return opened_; }
  const std::vector<std::string>& refused() const { return refused_; }
  void Clear() {
    opened_.clear();
    refused_.clear();
  }

 protected:
  bool Launch(const std::string& url) override;
  void OnRefused(std::string_view url) override;

 private:
  std::vector<std::string> opened_;
  std::vector<std::string> refused_;
};

}  // namespace platform
