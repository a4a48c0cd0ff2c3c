/*
 * Measures and edits typed names by decoding UTF-8 one code point at a time and counting in UTF-16
 * units. The editing functions copy the original bytes of each character they keep, so nothing is
 * re-encoded.
 */
#include "ui/NameInputRules.h"

#include <vector>

#include "engine/text/Utf8.h"

namespace {

std::vector<char32_t> CodePoints(std::string_view text) {
  std::vector<char32_t> out;
  // DecodeUtf8 moves i past the character it reads; the loop has no other step.
  for (std::size_t i = 0; i < text.size();)
    out.push_back(engine::DecodeUtf8(text, i));
  return out;
}

// U+3042 counts 1, while U+1F600 lies above 0xFFFF and counts 2.
int Units(char32_t c) {
  return c > 0xFFFF ? 2 : 1;
}

}  // namespace

bool NameInputRules::IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

int NameInputRules::Utf16Length(std::string_view text) {
  int n = 0;
  for (char32_t c : CodePoints(text))
    n += Units(c);
  return n;
}

std::string NameInputRules::RemoveSurrogates(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const char32_t c = engine::DecodeUtf8(text, i);
    if (c > 0xFFFF) continue;
    out.append(text.substr(start, i - start));
  }
  return out;
}

std::string NameInputRules::CutToLimit(std::string_view text) {
  std::string out;
  int units = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const char32_t c = engine::DecodeUtf8(text, i);
    // A character is kept whole or not at all: with 9 units taken, one of 2 units would make 11,
    // so the result ends at 9.
    if (units + Units(c) > kMaxLength) break;
    units += Units(c);
    out.append(text.substr(start, i - start));
  }
  return out;
}

int NameInputRules::GetTrimLength(std::string_view text) {
  const std::vector<char32_t> cps = CodePoints(text);
  std::size_t begin = 0, end = cps.size();
  while (begin < end && IsWhiteSpace(cps[begin]))
    ++begin;
  // For text of white space only, begin has already reached end, so this loop does not run and the
  // length is 0.
  while (end > begin && IsWhiteSpace(cps[end - 1]))
    --end;
  int n = 0;
  for (std::size_t i = begin; i < end; ++i)
    n += Units(cps[i]);
  return n;
}

bool NameInputRules::IsCorrect(std::string_view text) {
  const int n = GetTrimLength(text);
  return n >= kMinLength && n <= kMaxLength;
}
