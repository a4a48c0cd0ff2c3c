#pragma once

#include <memory>

#include "platform/SignInService.h"

namespace platform {

// Sign in with Apple as the game uses it (the login's scopes are not used).
// The answer's `accessToken` is the identity response.
class AppleSignIn : public SignInService {
 public:
  // The reference server's sign-in page and the key of its token.
  static constexpr const char* kPage = "apple";
  static constexpr const char* kTokenField = "identityToken";

  // The service the game uses: a scripted one that answers nothing until
  // `Install`.
  static AppleSignIn& Shared();
  static void Install(std::unique_ptr<AppleSignIn> login);
};

class ScriptedAppleSignIn final : public ScriptedSignIn<AppleSignIn> {};
class DesktopAppleSignIn final : public DesktopSignIn<AppleSignIn> {};

}  // namespace platform
