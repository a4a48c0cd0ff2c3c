/*
 * Checks web addresses, mail addresses and host:port pairs by their text alone, without resolving
 * anything, and percent-encodes text. The web check cuts the address into scheme, authority and
 * remainder and gives the last two to helpers. Those are shared: the host:port check uses the same
 * authority rules, and the mail check the same host name rules.
 */
#include "platform/UrlCheck.h"

#include <cctype>

namespace platform {

namespace {

bool IsAlpha(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsHex(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsUnreserved(char c) {
  return IsAlpha(c) || IsDigit(c) || c == '-' || c == '_' || c == '.' || c == '~';
}
bool IsSubDelim(char c) {
  switch (c) {
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
      return true;
    default:
      return false;
  }
}

// Only text is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// A DNS-style host name: labels of letters, digits and hyphens (not at the
// ends of a label), separated by single dots; also covers IPv4 literals.
bool IsHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  std::size_t labelStart = 0;
  // Runs one step past the end so that the last label is checked like the others: "a.bc" is tested
  // at i = 1 and i = 4. An empty label, as in "a..b" or after a trailing dot, has length 0 and
  // fails.
  for (std::size_t i = 0; i <= host.size(); ++i) {
    if (i == host.size() || host[i] == '.') {
      std::size_t len = i - labelStart;
      if (len == 0 || len > 63) return false;
      if (host[labelStart] == '-' || host[i - 1] == '-') return false;
      labelStart = i + 1;
      continue;
    }
    char c = host[i];
    if (!IsAlpha(c) && !IsDigit(c) && c != '-') return false;
  }
  return true;
}

// Tests the characters and the presence of a colon, without counting groups: "::1" passes, "12"
// does not.
bool IsIpv6Literal(std::string_view inner) {
  if (inner.size() < 2) return false;
  for (char c : inner) {
    if (!IsHex(c) && c != ':' && c != '.') return false;
  }
  return inner.find(':') != std::string_view::npos;
}

bool IsPort(std::string_view port) {
  // Five digits give at most 99999, so value cannot overflow before the range check. Leading zeros
  // are accepted: "00080" counts as 80.
  if (port.empty() || port.size() > 5) return false;
  unsigned value = 0;
  for (char c : port) {
    if (!IsDigit(c)) return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value >= 1 && value <= 65535;
}

bool IsHostAndPort(std::string_view authority) {
  std::string_view host = authority;
  std::string_view port;
  if (!authority.empty() && authority.front() == '[') {
    std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return false;
    if (!IsIpv6Literal(authority.substr(1, close - 1))) return false;
    std::string_view rest = authority.substr(close + 1);
    if (rest.empty()) return true;
    if (rest.front() != ':') return false;
    return IsPort(rest.substr(1));
  }
  // An IPv6 address needs its brackets: a bare "::1" splits into host ":" and port "1", and the
  // host fails. "host:" fails too, since its port is empty.
  std::size_t colon = authority.rfind(':');
  if (colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
    if (!IsPort(port)) return false;
  }
  return IsHostName(host);
}

// Path, query and fragment: pchar / "/" / "?" / "#" (one "#" at most).
bool IsPathQueryFragment(std::string_view rest) {
  bool seenFragment = false;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    char c = rest[i];
    if (c == '%') {
      // Both hex digits must lie inside the text: "%41" passes, while "%4" at the end has i + 2
      // equal to the size and fails.
      if (i + 2 >= rest.size()) return false;
      if (!IsHex(rest[i + 1]) || !IsHex(rest[i + 2])) return false;
      i += 2;
      continue;
    }
    if (c == '#') {
      if (seenFragment) return false;
      seenFragment = true;
      continue;
    }
    if (IsUnreserved(c) || IsSubDelim(c) || c == ':' || c == '@' || c == '/' || c == '?') continue;
    return false;
  }
  return true;
}

}  // namespace

bool UrlCheck::IsWellFormedHttpUrl(std::string_view url) {
  std::size_t schemeLength;
  if (StartsWithNoCase(url, "https://")) {
    schemeLength = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    schemeLength = 7;
  } else {
    return false;
  }
  std::string_view rest = url.substr(schemeLength);
  std::size_t end = rest.find_first_of("/?#");
  // Without a path, query or fragment, end is npos and the authority is the whole rest.
  std::string_view authority = rest.substr(0, end);
  if (authority.find('@') != std::string_view::npos) return false;
  if (!IsHostAndPort(authority)) return false;
  if (end == std::string_view::npos) return true;
  return IsPathQueryFragment(rest.substr(end));
}

bool UrlCheck::IsValidMailAddress(std::string_view address) {
  if (address.size() > 254) return false;
  std::size_t at = address.find('@');
  if (at == std::string_view::npos || at == 0 ||
      address.find('@', at + 1) != std::string_view::npos) {
    return false;
  }
  std::string_view local = address.substr(0, at);
  std::string_view domain = address.substr(at + 1);
  // The local part is not empty here, since an "@" at position 0 was refused above, so front and
  // back are valid.
  if (local.size() > 64 || local.front() == '.' || local.back() == '.') return false;
  char previous = 0;
  for (char c : local) {
    bool ok = IsAlpha(c) || IsDigit(c) || c == '.' || c == '_' || c == '+' || c == '-';
    if (!ok || (c == '.' && previous == '.')) return false;
    previous = c;
  }
  // The domain needs a dot, so "a@localhost" is refused although "localhost" is a valid host name.
  return IsHostName(domain) && domain.find('.') != std::string_view::npos;
}

bool UrlCheck::IsValidHostPort(std::string_view hostPort) {
  return IsHostAndPort(hostPort);
}

std::string UrlCheck::PercentEncode(std::string_view text) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (IsUnreserved(c)) {
      out.push_back(c);
    } else {
      // Where char is signed, bytes from 0x80 up are negative and would give a negative index into
      // digits. A space, 0x20, becomes "%20"; a multi-byte UTF-8 character becomes one triplet per
      // byte.
      auto byte = static_cast<unsigned char>(c);
      out.push_back('%');
      out.push_back(digits[byte >> 4]);
      out.push_back(digits[byte & 15]);
    }
  }
  return out;
}

}  // namespace platform
