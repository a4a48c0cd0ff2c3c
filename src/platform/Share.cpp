/*
 * Passes a text within the limit to the installed Share's Send and calls onResult once before
 * returning, too long a text included. DesktopShare is the default given to the shared slot.
 */
#include "platform/Share.h"

#include "engine/scene/Log.h"
#include "engine/scene/ServiceSlot.h"

namespace platform {

namespace {

// Skips UTF-8 continuation bytes (10xxxxxx), so "あ", three bytes long, counts as one.
std::size_t CodePoints(std::string_view text) {
  std::size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

void Share::ShareText(App app, std::string_view text, const OnResult& onResult) {
  Result result = Result::error;
  if (CodePoints(text) > kMaxCharacters) {
    engine::Log::Warning("share: a text over the limit is not shared");
  } else {
    result = Send(app, std::string(text));
  }
  if (onResult) onResult(result);
}

Share& Share::Shared() {
  return engine::ServiceSlot<Share>::Get([] { return std::make_unique<DesktopShare>(); });
}

void Share::Install(std::unique_ptr<Share> share) {
  engine::ServiceSlot<Share>::Install(std::move(share));
}

}  // namespace platform
