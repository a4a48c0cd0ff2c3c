/*
 * Keeps the game's one vibrator in a service slot, making a plain one when none was installed.
 */
#include "platform/Vibrator.h"

#include "engine/scene/ServiceSlot.h"

namespace platform {

Vibrator& Vibrator::Shared() {
  return engine::ServiceSlot<Vibrator>::Get([] { return std::make_unique<Vibrator>(); });
}

void Vibrator::Install(std::unique_ptr<Vibrator> vibrator) {
  engine::ServiceSlot<Vibrator>::Install(std::move(vibrator));
}

}  // namespace platform
