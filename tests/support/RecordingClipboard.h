#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Clipboard.h"

namespace platform {

// Keeps every text put on it, in order (tests).
class RecordingClipboard final : public Clipboard {
 public:
  bool SetText(std::string_view text) override {
    texts_.emplace_back(text);
    return true;
  }
  const std::vector<std::string>& texts() const { return texts_; }

 private:
  std::vector<std::string> texts_;
};

}  // namespace platform
