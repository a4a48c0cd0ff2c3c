#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class HttpRequest;

// The desktop stand-in of a phone sign-in service: the reference server's
// page "/signin/PROVIDER?account=NAME" on the operator's API host, fetched
// with the operator's CA through the shared HTTP client, at most 4 KiB and
// 10 s. It answers {"accessToken": …} (LINE) or {"identityToken": …}
// (Apple); the token is handed to the caller only and never logged.
class SignInPage {
 public:
  static constexpr std::size_t kMaxBodyBytes = 4096;
  static constexpr int kTimeoutSeconds = 10;

  // How a fetch ended: a token, or the error's text.
  struct Answer {
    bool ok = false;
    std::string token;
    std::string error;
  };

  SignInPage();
  ~SignInPage();

  // Starts the fetch for `provider` ("line" or "apple") and the account
  // name; `tokenKey` names the token's key in the answer. False (with the
  // reason in `error`) when no request could be made: no operator host, an
  // account name out of 1 to 64 characters of [0-9A-Za-z._-].
  bool Start(std::string_view provider, std::string_view account, std::string tokenKey,
             std::string* error);
  bool running() const { return static_cast<bool>(request_); }
  // The answer once the fetch has ended (taken once), else nothing.
  std::optional<Answer> Take();
  void Abort();

  static bool IsValidAccount(std::string_view account);

 private:
  std::unique_ptr<HttpRequest> request_;
  std::string tokenKey_;
};

}  // namespace platform
