#pragma once

#include <memory>

#include "platform/SignInService.h"

namespace platform {

// LINE Login as the game uses it: a login with permission scopes.
// The answer's `accessToken` is the access token.
class LineLogin : public SignInService {
 public:
  // The reference server's sign-in page and the key of its token.
  static constexpr const char* kPage = "line";
  static constexpr const char* kTokenField = "accessToken";

  // The service the game uses: a scripted one that answers nothing until
  // `Install`.
  static LineLogin& Shared();
  static void Install(std::unique_ptr<LineLogin> login);
};

class ScriptedLineLogin final : public ScriptedSignIn<LineLogin> {};
class DesktopLineLogin final : public DesktopSignIn<LineLogin> {};

}  // namespace platform
