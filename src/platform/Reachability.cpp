#include "platform/Reachability.h"

#include "platform/SharedInstance.h"

namespace platform {

Reachability& Reachability::Shared() {
  return SharedInstance<Reachability>::Get([] { return std::make_unique<DesktopReachability>(); });
}

void Reachability::Install(std::unique_ptr<Reachability> reachability) {
  SharedInstance<Reachability>::Install(std::move(reachability));
}

}  // namespace platform
