#pragma once

#include <optional>

namespace engine {

// The character a JSON one-character escape stands for ("\n" for 'n', and so
// on), or none for 'u' and for characters that are no escape at all.
inline std::optional<char> JsonSimpleEscape(char e) {
  switch (e) {
    case '"':
      return '"';
    case '\\':
      return '\\';
    case '/':
      return '/';
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    default:
      return std::nullopt;
  }
}

}  // namespace engine
