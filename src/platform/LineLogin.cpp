#include "platform/LineLogin.h"

#include <utility>

#include "platform/SharedInstance.h"

namespace platform {

LineLogin& LineLogin::Shared() {
  return SharedInstance<LineLogin>::Get([] { return std::make_unique<ScriptedLineLogin>(); });
}

void LineLogin::Install(std::unique_ptr<LineLogin> login) {
  SharedInstance<LineLogin>::Install(std::move(login));
}

}  // namespace platform
