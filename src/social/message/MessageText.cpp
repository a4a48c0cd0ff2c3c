/*
 * Works on the UTF-8 bytes without decoding them: a code point is counted at its first byte, and
 * malformed text is not detected.
 */
#include "social/message/MessageText.h"

namespace messagetext {

namespace {
bool Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

std::string NoBreakSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == ' ')
      out += "\xC2\xA0";
    else
      out += c;
  }
  return out;
}

std::size_t CodePoints(std::string_view text) {
  std::size_t n = 0;
  for (char c : text)
    if (!Continuation(c)) ++n;
  return n;
}

std::string FirstCodePoints(std::string_view text, std::size_t n) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (Continuation(text[i])) continue;
    // This byte starts the code point after the n-th, so the cut never splits a character: with n
    // = 1, "あい" is cut at byte 3.
    if (seen == n) return std::string(text.substr(0, i));
    ++seen;
  }
  return std::string(text);
}

}  // namespace messagetext
