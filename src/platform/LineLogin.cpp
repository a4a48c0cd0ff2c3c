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

namespace {

LineLogin::LoginResult Cancelled() {
  LineLogin::LoginResult r;
  r.kind = LineLogin::LoginResult::Kind::Cancel;
  return r;
}

}  // namespace

// --- Scripted

void ScriptedLineLogin::Login(std::vector<std::string> scopes, LoginCallback done) {
  if (login_) std::exchange(login_, nullptr)(Cancelled());
  lastScopes_ = std::move(scopes);
  ++loginCount_;
  login_ = std::move(done);
}

void ScriptedLineLogin::Logout(LogoutCallback done) {
  ++logoutCount_;
  logout_ = std::move(done);
}

void ScriptedLineLogin::Poll() {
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

void DesktopLineLogin::Login(std::vector<std::string> /*scopes*/, LoginCallback done) {
  if (login_) Finish(Cancelled());
  page_.Abort();
  failedStart_ = false;
  login_ = std::move(done);
}

void DesktopLineLogin::Logout(LogoutCallback done) {
  logout_ = std::move(done);
}

void DesktopLineLogin::Answer(std::string_view account) {
  if (!login_ || page_.running()) return;
  std::string error;
  if (!page_.Start("line", account, "accessToken", &error)) {
    failedStart_ = true;
    startError_ = error;
  }
}

void DesktopLineLogin::Cancel() {
  if (!login_) return;
  page_.Abort();
  Finish(Cancelled());
}

void DesktopLineLogin::Finish(LoginResult result) {
  if (LoginCallback cb = std::exchange(login_, nullptr)) cb(result);
}

void DesktopLineLogin::Poll() {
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
