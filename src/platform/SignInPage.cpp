/*
 * Fetches a sign-in token over HTTPS, one request at a time. Start checks the host and the account
 * and makes the request, Take is polled until it is done and turns it into a token or an error
 * text, and Abort drops it. Whether request_ is set is the whole state: it is what running()
 * reports.
 */
#include "platform/SignInPage.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "platform/Http.h"
#include "platform/OperatorConfig.h"
#include "platform/UrlCheck.h"

namespace platform {

// Defined here because the header only declares HttpRequest, and destroying the unique_ptr needs
// the full type.
SignInPage::SignInPage() = default;
SignInPage::~SignInPage() = default;

bool SignInPage::IsValidAccount(std::string_view account) {
  if (account.empty() || account.size() > 64) return false;
  for (char c : account) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
              c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool SignInPage::Start(std::string_view provider, std::string_view account, std::string tokenKey,
                       std::string* error) {
  // An earlier fetch is dropped even when this start then fails, so its answer can't be taken for
  // the new one.
  Abort();
  const OperatorConfig* config = OperatorConfig::Current();
  if (!config || !UrlCheck::IsValidHostPort(config->apiHost)) {
    if (error) *error = "sign-in server not configured";
    return false;
  }
  if (!IsValidAccount(account)) {
    if (error) *error = "invalid account name";
    return false;
  }
  HttpOptions options;
  options.timeout = std::chrono::seconds(kTimeoutSeconds);
  options.maxBodyBytes = kMaxBodyBytes;
  std::string url = "https://" + config->apiHost + "/signin/" + std::string(provider) +
                    "?account=" + UrlCheck::PercentEncode(account);
  request_ = Http::Shared().Get(std::move(url), options);
  tokenKey_ = std::move(tokenKey);
  if (!request_) {
    if (error) *error = "sign-in request could not be made";
    return false;
  }
  return true;
}

std::optional<SignInPage::Answer> SignInPage::Take() {
  if (!request_ || !request_->IsDone()) return std::nullopt;
  Answer answer;
  if (request_->Outcome() != HttpOutcome::Done) {
    answer.error = std::string("sign-in failed: ") + HttpOutcomeName(request_->Outcome());
  } else {
    // Parsing without exceptions: broken JSON gives a discarded value, which is no object and ends
    // as the error below.
    nlohmann::json body = nlohmann::json::parse(request_->Body(), nullptr, false);
    if (body.is_object() && body.contains(tokenKey_) && body[tokenKey_].is_string() &&
        !body[tokenKey_].get<std::string>().empty()) {
      answer.ok = true;
      answer.token = body[tokenKey_].get<std::string>();
    } else {
      answer.error = "sign-in answer without a token";
    }
  }
  // Makes the answer a one-time one: the next Take gives nothing until another Start.
  request_.reset();
  return answer;
}

void SignInPage::Abort() {
  request_.reset();
}

}  // namespace platform
