/*
 * Turns an invitation link into a pair of held ids and hands the pair out on request. Links arrive
 * from the platform's poll in Update, or from the launch link that GetSchemeData fetches when no
 * user id is held. Both ways end in UrlReceive, which checks the link, decodes its query and
 * stores the valid ids in schemeData. GetSchemeData then copies the pair out and empties it.
 */
#include "services/scheme/SchemeManager.h"

#include <algorithm>
#include <cctype>

#include "platform/LaunchLinks.h"

namespace scheme {
namespace {

int HexValue(char c) {
  // Gives 0 to 15, for example 'F' - 'A' + 10 = 15, and -1 for a character that is no hex digit,
  // which Decode tests for.
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "+" is a space; %XX its byte; a "%" without two hex digits stays.
std::string Decode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      // "%4A" becomes 4 * 16 + 10 = 74, the letter J. The text is read in one pass, so "%2541"
      // gives "%41" and is not decoded again.
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// scheme ":" rest, the scheme a letter then letters, digits, "+", "-", ".".
bool IsAbsoluteUrl(const std::string& url) {
  auto colon = url.find(':');
  // Needs a scheme before the colon and at least one character after it.
  if (colon == std::string::npos || colon == 0 || colon + 1 >= url.size()) return false;
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  // Spaces, control characters and DEL are refused anywhere in the link; bytes from 0x80 up pass.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

// Empty parts are kept: "a,,b" gives three parts, and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t next = text.find(at, start);
    // For the last part next is npos; npos - start is still at least the length left, so substr
    // stops at the end of the text.
    parts.push_back(text.substr(start, next - start));
    if (next == std::string::npos) break;
    start = next + 1;
  }
  return parts;
}

}  // namespace

bool SchemeManager::IsValidId(const std::string& id) {
  // all_of is true for an empty range, so the empty id has to be refused here.
  if (id.empty() || id.size() > 64) return false;
  return std::all_of(id.begin(), id.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

// Splits on "&" and "=" before decoding, so an escaped "%26" stays inside its value. Values of a
// repeated key are joined with commas: "a=1&a=2" gives a = "1,2".
std::map<std::string, std::string> SchemeManager::ParseQueryString(const std::string& query) {
  std::vector<std::pair<std::string, std::vector<std::string>>> collected;
  std::vector<std::string> parts = Split(query, '&');
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::size_t eq = part.find('=');
    if (eq == std::string::npos) continue;  // no key
    std::string key = Decode(part.substr(0, eq));
    // UrlReceive passes the query with its leading "?", which would otherwise become part of the
    // first key.
    if (i == 0) key.erase(std::remove(key.begin(), key.end(), '?'), key.end());
    std::size_t end = part.find('=', eq + 1);
    // The value stops at a second "=": in "a=b=c" eq is 1 and end is 3, so one character, "b", is
    // taken.
    std::string value = Decode(part.substr(eq + 1, end == std::string::npos ? end : end - eq - 1));
    auto it = std::find_if(collected.begin(), collected.end(),
                           [&](const auto& e) { return e.first == key; });
    if (it == collected.end()) {
      collected.push_back({key, {}});
      // push_back may move the elements, so the iterator is taken afresh.
      it = collected.end() - 1;
    }
    for (std::string& v : Split(value, ','))
      it->second.push_back(std::move(v));
  }
  std::map<std::string, std::string> result;
  for (const auto& [key, values] : collected) {
    std::string joined;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i) joined += ',';
      joined += values[i];
    }
    result[key] = joined;
  }
  return result;
}

void SchemeManager::UrlReceive(const std::string& url) {
  if (url.size() > kMaxLink || !IsAbsoluteUrl(url)) return;
  std::size_t q = url.find('?');
  if (q == std::string::npos || q + 1 >= url.size()) return;
  std::string query = url.substr(q);
  // The fragment has to go before parsing, or it would be read as part of the last value.
  if (auto hash = query.find('#'); hash != std::string::npos) query.erase(hash);
  std::map<std::string, std::string> values = ParseQueryString(query);
  std::vector<std::pair<std::string, std::string>> kept;
  for (const std::string& key : keys) {
    auto it = values.find(key);
    // A key given twice arrives here as "1,2"; the comma fails IsValidId, so the id is dropped as
    // a whole.
    if (it != values.end() && IsValidId(it->second)) kept.push_back(*it);
  }
  // A link without a valid id changes nothing: a held invitation stays and the platform's link is
  // not cleared.
  if (kept.empty()) return;
  for (const auto& [key, value] : kept) {
    // A name added to `keys` needs its own line here, or its value is read and then dropped.
    if (key == "inviteUserId") schemeData.userId = value;
    if (key == "inviteTransactionId") schemeData.transactionId = value;
  }
  _clearUrl();
}

void SchemeManager::OnOpenUrl(const std::string& url) {
  if (!url.empty()) UrlReceive(url);
}

void SchemeManager::GetSchemeData(std::string& userId, std::string& transactionId) {
  // Just the user id decides whether the launch link is read; a transaction id held alone does not
  // prevent it.
  if (schemeData.userId.empty()) {
    std::string url = _getUrl();
    if (!url.empty()) UrlReceive(url);
  }
  // Both outputs are overwritten, with empty strings when nothing is held.
  userId = schemeData.userId;
  transactionId = schemeData.transactionId;
  schemeData.userId.clear();
  schemeData.transactionId.clear();
}

std::string SchemeManager::_getUrl() {
  return platform::LaunchLinks::Shared().getUrl();
}

void SchemeManager::_clearUrl() {
  platform::LaunchLinks::Shared().clearUrl();
}

void SchemeManager::Update() {
  platform::LaunchLinks::Shared().Poll([this](const std::string& url) { OnOpenUrl(url); });
}

}  // namespace scheme
