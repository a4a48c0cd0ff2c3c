#include "platform/Reachability.h"

#include <mutex>

namespace platform {

namespace {

std::mutex& SharedMutex() {
  static std::mutex m;
  return m;
}

std::unique_ptr<Reachability>& SharedSlot() {
  static std::unique_ptr<Reachability> slot;
  return slot;
}

}  // namespace

Reachability& Reachability::Shared() {
  std::lock_guard lock(SharedMutex());
  auto& slot = SharedSlot();
  if (!slot) slot = std::make_unique<DesktopReachability>();
  return *slot;
}

void Reachability::Install(std::unique_ptr<Reachability> reachability) {
  std::lock_guard lock(SharedMutex());
  SharedSlot() = std::move(reachability);
}

}  // namespace platform
