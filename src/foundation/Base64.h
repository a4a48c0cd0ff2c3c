#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mallowfen {

// Standard Base64 (RFC 4648 alphabet "+/", '=' padding, no line breaks).
class Base64 {
 public:
  static std::string Encode(std::string_view bytes);
  // Whitespace (space, tab, CR, LF) anywhere is skipped; anything else must be
  // well-formed: alphabet characters only, a length that is a multiple of 4,
  // and at most two '=' that end the text. std::nullopt otherwise.
  static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace mallowfen
