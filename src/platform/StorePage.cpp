/*
 * Sorts outside addresses into store links and all others, and records the app id of each store
 * link it accepts. OpenOutsideAddress looks only at the "market:" start, so a store link with a
 * bad id is counted as refused and never reaches the UrlOpener.
 */
#include "platform/StorePage.h"

#include <cctype>

#include "engine/scene/ServiceSlot.h"
#include "platform/UrlOpener.h"

namespace platform {
namespace {
constexpr std::string_view kPrefix = "market://details?id=";
}

bool StorePage::IsStoreLink(std::string_view url) {
  return url.substr(0, 7) == "market:";
}

std::optional<std::string> StorePage::AppIdOf(std::string_view url) {
  if (url.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  std::string_view id = url.substr(kPrefix.size());
  // Only one trailing slash is dropped: "a.b/" yields "a.b", while "a.b//" keeps a slash and fails
  // the character check below.
  if (!id.empty() && id.back() == '/') id.remove_suffix(1);
  if (id.empty() || id.size() > 150) return std::nullopt;
  for (unsigned char c : id)
    if (!std::isalnum(c) && c != '.' && c != '_') return std::nullopt;
  return std::string(id);
}

bool StorePage::Open(std::string_view url) {
  auto id = AppIdOf(url);
  if (!id) {
    ++refused_;
    return false;
  }
  opened_.push_back(*id);
  return true;
}

StorePage& StorePage::Shared() {
  return engine::ServiceSlot<StorePage>::Get([] { return std::make_unique<StorePage>(); });
}

void StorePage::Install(std::unique_ptr<StorePage> page) {
  engine::ServiceSlot<StorePage>::Install(std::move(page));
}

bool OpenOutsideAddress(std::string_view url) {
  if (StorePage::IsStoreLink(url)) return StorePage::Shared().Open(url);
  return UrlOpener::Shared().Open(url);
}

}  // namespace platform
