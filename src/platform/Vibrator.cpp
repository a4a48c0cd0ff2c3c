#include "platform/Vibrator.h"

#include "platform/SharedInstance.h"

namespace platform {

Vibrator& Vibrator::Shared() {
  return SharedInstance<Vibrator>::Get([] { return std::make_unique<Vibrator>(); });
}

void Vibrator::Install(std::unique_ptr<Vibrator> vibrator) {
  SharedInstance<Vibrator>::Install(std::move(vibrator));
}

}  // namespace platform
