/*
 * Stores launched and refused addresses in call order, and reports each launch as successful.
 */
#include "platform/RecordingUrlOpener.h"

namespace platform {

bool RecordingUrlOpener::Launch(const std::string& url) {
  opened_.push_back(url);
  return true;
}

void RecordingUrlOpener::OnRefused(std::string_view url) {
  refused_.emplace_back(url);
}

}  // namespace platform
