/*
 * Swaps the game's Apple sign-in behind one shared slot; the scripted default is built by the
 * lambda given to `Get`.
 */
#include "platform/AppleSignIn.h"

#include <utility>

#include "engine/scene/ServiceSlot.h"

namespace platform {

AppleSignIn& AppleSignIn::Shared() {
  return engine::ServiceSlot<AppleSignIn>::Get(
      [] { return std::make_unique<ScriptedAppleSignIn>(); });
}

void AppleSignIn::Install(std::unique_ptr<AppleSignIn> login) {
  engine::ServiceSlot<AppleSignIn>::Install(std::move(login));
}

}  // namespace platform
