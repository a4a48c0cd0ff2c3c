#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/SignInPage.h"

namespace platform {

// The shape both sign-in services share: a login that gives a token or an
// error (a cancel included), and a logout that gives success or an error
// with a message. Answers come through the callbacks, on the main thread
// inside `Poll` (called every frame by the desktop overlays), never inside
// `Login` or `Logout` themselves.
class SignInService {
 public:
  struct LoginResult {
    enum class Kind { Success, Cancel, Error };
    Kind kind = Kind::Error;
    std::string accessToken;  // Success only; never logged
    std::string message;      // Error only
    bool ok() const { return kind == Kind::Success; }
  };
  struct LogoutResult {
    bool ok = false;
    std::string message;  // on an error
  };
  using LoginCallback = std::function<void(const LoginResult&)>;
  using LogoutCallback = std::function<void(const LogoutResult&)>;

  virtual ~SignInService() = default;

  // A second login while one is waiting replaces it (the first one is
  // answered as cancelled).
  virtual void Login(std::vector<std::string> scopes, LoginCallback done) = 0;
  virtual void Logout(LogoutCallback done) = 0;
  virtual void Poll() = 0;

 protected:
  static LoginResult Cancelled() {
    LoginResult r;
    r.kind = LoginResult::Kind::Cancel;
    return r;
  }
};

// Answers by script (tests, scenarios): each login and logout takes the
// next scripted answer at the next Poll; without one it waits.
template <class Service>
class ScriptedSignIn : public Service {
 public:
  using typename Service::LoginCallback;
  using typename Service::LoginResult;
  using typename Service::LogoutCallback;
  using typename Service::LogoutResult;

  void AnswerLogin(LoginResult result) { logins_.push_back(std::move(result)); }
  void AnswerLogout(LogoutResult result) { logouts_.push_back(std::move(result)); }

  void Login(std::vector<std::string> scopes, LoginCallback done) override {
    if (login_) std::exchange(login_, nullptr)(Service::Cancelled());
    lastScopes_ = std::move(scopes);
    ++loginCount_;
    login_ = std::move(done);
  }
  void Logout(LogoutCallback done) override {
    ++logoutCount_;
    logout_ = std::move(done);
  }
  void Poll() override {
    if (login_ && !logins_.empty()) {
      LoginResult r = std::move(logins_.front());
      logins_.pop_front();
      std::exchange(login_, nullptr)(r);
    }
    if (logout_ && !logouts_.empty()) {
      LogoutResult r = std::move(logouts_.front());
      logouts_.pop_front();
      std::exchange(logout_, nullptr)(r);
    }
  }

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
// reference server's sign-in page for it (`Service::kPage`, whose token is
// in `Service::kTokenField`). A logout always succeeds.
template <class Service>
class DesktopSignIn : public Service {
 public:
  using typename Service::LoginCallback;
  using typename Service::LoginResult;
  using typename Service::LogoutCallback;
  using typename Service::LogoutResult;

  void Login(std::vector<std::string> /*scopes*/, LoginCallback done) override {
    if (login_) Finish(Service::Cancelled());
    page_.Abort();
    failedStart_ = false;
    login_ = std::move(done);
  }
  void Logout(LogoutCallback done) override { logout_ = std::move(done); }
  void Poll() override {
    if (logout_) std::exchange(logout_, nullptr)(LogoutResult{true, ""});
    if (!login_) return;
    if (failedStart_) {
      failedStart_ = false;
      LoginResult r;
      r.message = std::exchange(startError_, "");
      Finish(std::move(r));
      return;
    }
    if (auto answer = page_.Take()) {
      LoginResult r;
      if (answer->ok) {
        r.kind = LoginResult::Kind::Success;
        r.accessToken = std::move(answer->token);
      } else {
        r.message = std::move(answer->error);
      }
      Finish(std::move(r));
    }
  }

  // A login waits for the person's answer.
  bool waitingForPerson() const { return login_ && !page_.running(); }
  void Answer(std::string_view account) {
    if (!login_ || page_.running()) return;
    std::string error;
    if (!page_.Start(Service::kPage, account, Service::kTokenField, &error)) {
      failedStart_ = true;
      startError_ = error;
    }
  }
  void Cancel() {
    if (!login_) return;
    page_.Abort();
    Finish(Service::Cancelled());
  }

 private:
  void Finish(LoginResult result) {
    if (LoginCallback cb = std::exchange(login_, nullptr)) cb(result);
  }

  LoginCallback login_;
  LogoutCallback logout_;
  SignInPage page_;
  bool failedStart_ = false;
  std::string startError_;
};

}  // namespace platform
