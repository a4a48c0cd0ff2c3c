/*
 * Checks an outside address, then hands it to a helper program. Open is the gate: it refuses
 * through OnRefused and answers false, or passes the address on to Launch. OpenMailer builds a
 * mailto: link and sends it through Open too, so the built link meets the same check as one from
 * elsewhere. The opener in use sits in a service slot, and DesktopUrlOpener is the one that starts
 * a process.
 */
#include "platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <mutex>
#include <thread>

#include "engine/scene/Log.h"
#include "engine/scene/ServiceSlot.h"
#include "platform/RecordingUrlOpener.h"
#include "platform/UrlCheck.h"

extern char** environ;

namespace platform {

namespace {

bool IsUnreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A value of a mailto: query: unreserved characters and %XX escapes only.
bool IsEncodedValue(std::string_view value) {
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '%') {
      // Both hex digits must lie inside the value: "%4" is refused because 0 + 2 reaches its size
      // of 2, while "%41" passes.
      if (i + 2 >= value.size() || !IsHex(value[i + 1]) || !IsHex(value[i + 2])) return false;
      i += 2;
    } else if (!IsUnreserved(value[i])) {
      return false;
    }
  }
  return true;
}

// The scheme is matched in lower case only, and the query may hold subject and body once each, in
// either order.
bool IsAllowedMailto(std::string_view url) {
  constexpr std::string_view scheme = "mailto:";
  if (url.substr(0, scheme.size()) != scheme) return false;
  std::string_view rest = url.substr(scheme.size());
  std::size_t question = rest.find('?');
  if (!UrlCheck::IsValidMailAddress(rest.substr(0, question))) return false;
  if (question == std::string_view::npos) return true;
  std::string_view query = rest.substr(question + 1);
  bool seenSubject = false;
  bool seenBody = false;
  // Each round takes one pair off the front. An empty pair has no '=', so a trailing '&' or a bare
  // '?' is refused.
  while (true) {
    std::size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    std::size_t eq = pair.find('=');
    if (eq == std::string_view::npos) return false;
    std::string_view name = pair.substr(0, eq);
    if (name == "subject" && !seenSubject) {
      seenSubject = true;
    } else if (name == "body" && !seenBody) {
      seenBody = true;
    } else {
      return false;
    }
    if (!IsEncodedValue(pair.substr(eq + 1))) return false;
    if (amp == std::string_view::npos) return true;
    query = query.substr(amp + 1);
  }
}

}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
  return UrlCheck::IsWellFormedHttpUrl(url) || IsAllowedMailto(url);
}

std::optional<std::string> UrlOpener::MailtoLink(std::string_view address, std::string_view subject,
                                                 std::string_view body) {
  if (!UrlCheck::IsValidMailAddress(address)) return std::nullopt;
  // Encoding keeps the text inside its field: "a&b" becomes "a%26b" and cannot start another pair.
  return "mailto:" + std::string(address) + "?subject=" + UrlCheck::PercentEncode(subject) +
         "&body=" + UrlCheck::PercentEncode(body);
}

bool UrlOpener::Open(std::string_view url) {
  if (!IsAllowed(url)) {
    OnRefused(url);
    return false;
  }
  return Launch(std::string(url));
}

bool UrlOpener::OpenMailer(std::string_view address, std::string_view subject,
                           std::string_view body) {
  auto link = MailtoLink(address, subject, body);
  if (!link) {
    OnRefused("mailto:" + std::string(address));
    return false;
  }
  return Open(*link);
}

UrlOpener& UrlOpener::Shared() {
  return engine::ServiceSlot<UrlOpener>::Get([] { return std::make_unique<RecordingUrlOpener>(); });
}

void UrlOpener::Install(std::unique_ptr<UrlOpener> opener) {
  engine::ServiceSlot<UrlOpener>::Install(std::move(opener));
}

DesktopUrlOpener::DesktopUrlOpener(std::string program) : program_(std::move(program)) {}

bool DesktopUrlOpener::Launch(const std::string& url) {
  std::string program = program_;
  std::string argument = url;
  // argv needs writable strings and a closing null pointer, hence the local copies.
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns an error number, zero on success. True means the helper was started; its
  // exit status is not looked at.
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  // Reap the helper whenever it ends, so that no zombie is left.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

void DesktopUrlOpener::OnRefused(std::string_view) {
  // The address itself is not repeated: it may carry anything.
  engine::Log::Warning(
      "daifugo: refused to open an address that is not a plain web or mail address");
}

}  // namespace platform
