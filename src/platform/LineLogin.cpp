/*
 * Reaches the shared sign-in service through a ServiceSlot, giving it a factory for the scripted
 * login as the default.
 */
#include "platform/LineLogin.h"

#include <utility>

#include "engine/scene/ServiceSlot.h"

namespace platform {

LineLogin& LineLogin::Shared() {
  return engine::ServiceSlot<LineLogin>::Get([] { return std::make_unique<ScriptedLineLogin>(); });
}

void LineLogin::Install(std::unique_ptr<LineLogin> login) {
  engine::ServiceSlot<LineLogin>::Install(std::move(login));
}

}  // namespace platform
