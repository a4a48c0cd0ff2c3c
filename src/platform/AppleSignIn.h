#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SignInPage.h"

namespace platform {

// Sign in with Apple as the game uses it: a sign-in that gives the identity
// response or an error (a cancel included); a sign-out gives
// success or an error with a message. Answers come through the callbacks,
// on the main thread inside `Poll` (called every frame by the desktop
// overlays), never inside `Login` or `Logout` themselves.
class AppleSignIn {
 public:
  struct LoginResult {
    enum class Kind { Success, Cancel, Error };
    Kind kind = Kind::Error;
    std::string accessToken;  // the identity response, Success only; never logged
    std::string message;      // Error only
    bool ok() const { return kind == Kind::Success; }
  };
  struct LogoutResult {
    bool ok = false;
    std::string message;  // on an error
  };
  using LoginCallback = std::function<void(const LoginResult&)>;
  using LogoutCallback = std::function<void(const LogoutResult&)>;

  virtual ~AppleSignIn() = default;

  // A second login while one is waiting replaces it (the first one is
  // answered as cancelled).
  virtual void Login(std::vector<std::string> scopes, LoginCallback done) = 0;
  virtual void Logout(LogoutCallback done) = 0;
  virtual void Poll() = 0;

  // The service the game uses: a scripted one that answers nothing until
  // `Install`.
  static AppleSignIn& Shared();
  static void Install(std::unique_ptr<AppleSignIn> login);
};

// Answers by script (tests, scenarios): each login and logout takes the
// next scripted answer at the next Poll; without one it waits.
class ScriptedAppleSignIn final : public AppleSignIn {
 public:
  void AnswerLogin(LoginResult result) { logins_.push_back(std::move(result)); }
  void AnswerLogout(LogoutResult result) { logouts_.push_back(std::move(result)); }

  void Login(std::vector<std::string> scopes, LoginCallback done) override;
  void Logout(LogoutCallback done) override;
  void Poll() override;

  const std::vector<std::string>& lastScopes() const { return lastScopes_; }
  bool loginWaiting() const { return static_cast<bool>(login_); }
  int loginCount() const { return loginCount_; }
  int logoutCount() const { return logoutCount_; }

 private:
  std::deque<LoginResult> logins_;
  std::deque<LogoutResult> logouts_;
  LoginCallback login_;
  LogoutCallback logout_;
  std::vector<std::string> lastScopes_;
  int loginCount_ = 0;
  int logoutCount_ = 0;
};

// The desktop stand-in: a login waits for a person to give an account name
// in the overlay's small window (`Answer`, or `Cancel`), then fetches the
// reference server's sign-in page for it. A logout always succeeds.
class DesktopAppleSignIn final : public AppleSignIn {
 public:
  void Login(std::vector<std::string> scopes, LoginCallback done) override;
  void Logout(LogoutCallback done) override;
  void Poll() override;

  // A login waits for the person's answer.
  bool waitingForPerson() const { return login_ && !page_.running(); }
  void Answer(std::string_view account);
  void Cancel();

 private:
  void Finish(LoginResult result);

  LoginCallback login_;
  LogoutCallback logout_;
  SignInPage page_;
  bool failedStart_ = false;
  std::string startError_;
};

}  // namespace platform
