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

namespace {

AppleSignIn::LoginResult Cancelled() {
  AppleSignIn::LoginResult r;
  r.kind = AppleSignIn::LoginResult::Kind::Cancel;
  return r;
}

}  // namespace

// --- Scripted

void ScriptedAppleSignIn::Login(std::vector<std::string> scopes, LoginCallback done) {
  if (login_) std::exchange(login_, nullptr)(Cancelled());
  lastScopes_ = std::move(scopes);
  ++loginCount_;
  login_ = std::move(done);
}

void ScriptedAppleSignIn::Logout(LogoutCallback done) {
  ++logoutCount_;
  logout_ = std::move(done);
}

void ScriptedAppleSignIn::Poll() {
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

// --- Desktop

void DesktopAppleSignIn::Login(std::vector<std::string> /*scopes*/, LoginCallback done) {
  if (login_) Finish(Cancelled());
  page_.Abort();
  failedStart_ = false;
  login_ = std::move(done);
}

void DesktopAppleSignIn::Logout(LogoutCallback done) {
  logout_ = std::move(done);
}

void DesktopAppleSignIn::Answer(std::string_view account) {
  if (!login_ || page_.running()) return;
  std::string error;
  if (!page_.Start("apple", account, "identityToken", &error)) {
    failedStart_ = true;
    startError_ = error;
  }
}

void DesktopAppleSignIn::Cancel() {
  if (!login_) return;
  page_.Abort();
  Finish(Cancelled());
}

void DesktopAppleSignIn::Finish(LoginResult result) {
  if (LoginCallback cb = std::exchange(login_, nullptr)) cb(result);
}

void DesktopAppleSignIn::Poll() {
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

}  // namespace platform
