/*
 * Routes the shared network check through a service slot, with a factory that makes a
 * DesktopReachability as the default.
 */
#include "platform/Reachability.h"

#include "engine/scene/ServiceSlot.h"

namespace platform {

Reachability& Reachability::Shared() {
  return engine::ServiceSlot<Reachability>::Get(
      [] { return std::make_unique<DesktopReachability>(); });
}

void Reachability::Install(std::unique_ptr<Reachability> reachability) {
  engine::ServiceSlot<Reachability>::Install(std::move(reachability));
}

}  // namespace platform
