/*
 * Cuts server text by decoding whole characters, so the byte cut falls between two.
 */
#include "ui/ServerText.h"

#include "engine/text/Utf8.h"

std::string CutServerText(std::string_view text) {
  std::size_t i = 0;
  std::size_t chars = 0;
  while (i < text.size() && chars < kMaxServerTextChars) {
    // Moves i past the character it decodes.
    engine::DecodeUtf8(text, i);
    ++chars;
  }
  return std::string(text.substr(0, i));
}
