#pragma once

#include <string>
#include <string_view>

namespace platform {

// Checks of outside addresses before anything opens or fetches them.
class UrlCheck {
 public:
  // "http://" or "https://" (scheme in any case), a host name, IPv4 address
  // or bracketed IPv6 address, an optional port, then only the characters an
  // address may carry (percent escapes with two hex digits). No user part,
  // no blanks, no control or non-ASCII characters.
  static bool IsWellFormedHttpUrl(std::string_view url);

  // local@domain: the local part of letters, digits and . _ + - (not starting
  // or ending with a dot, no two dots in a row), the domain of dot-separated
  // labels of letters, digits and hyphens. Nothing that could add to a
  // mailto: query (? & = % and the like).
  static bool IsValidMailAddress(std::string_view address);

  // host or host:port as the API host is given (no scheme, no path).
  static bool IsValidHostPort(std::string_view hostPort);

  // Every byte outside A-Z a-z 0-9 - _ . ~ as %XX (upper-case hex) of the
  // UTF-8 bytes.
  static std::string PercentEncode(std::string_view text);
};

}  // namespace platform
