#include "platform/AppleSignIn.h"

#include <utility>

#include "platform/SharedInstance.h"

namespace platform {

AppleSignIn& AppleSignIn::Shared() {
  return SharedInstance<AppleSignIn>::Get([] { return std::make_unique<ScriptedAppleSignIn>(); });
}

void AppleSignIn::Install(std::unique_ptr<AppleSignIn> login) {
  SharedInstance<AppleSignIn>::Install(std::move(login));
}

}  // namespace platform
