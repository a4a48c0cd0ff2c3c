/*
 * Checks the UTF-8 decoder against a table of valid and refused byte sequences, the encoder by
 * decoding what it wrote, and the text field's length count, which must agree with the decoder on
 * refused bytes. The table sits on the edges of the encoding, where a valid sequence and a refused
 * one differ by a single step.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/InputField.h"

namespace {

// Decodes to the end of the string. DecodeUtf8 moves i itself, and each call must move it forward
// or this loop would not end.
std::vector<char32_t> DecodeAll(const std::string& s) {
  std::vector<char32_t> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t before = i;
    out.push_back(engine::DecodeUtf8(s, i));
    EXPECT_GT(i, before);
  }
  return out;
}

constexpr char32_t R = 0xFFFD;

struct Case {
  const char* what;
  std::string bytes;
  std::vector<char32_t> read;
};

// Every refused sequence reads as U+FFFD and moves on one byte, so the bytes
// after its first are read afresh (each continuation byte is one more U+FFFD).
TEST(Utf8, ReadsWellFormedSequencesAndRefusesTheRest) {
  // For example, DF BF is 0x1F * 64 + 0x3F = 0x7FF, the last two-byte value, while ED A0 80 would
  // be 0xD800, the first surrogate, and is refused. Some literals are split because a hex escape
  // would otherwise take in a following letter such as b.
  const std::vector<Case> cases = {
      {"ascii", "Az", {U'A', U'z'}},
      {"two bytes", "\xC2\x80\xDF\xBF", {0x80, 0x7FF}},
      {"three bytes", "\xE0\xA0\x80\xE3\x81\x82\xEF\xBF\xBF", {0x800, 0x3042, 0xFFFF}},
      {"around the surrogates", "\xED\x9F\xBF\xEE\x80\x80", {0xD7FF, 0xE000}},
      {"four bytes",
       "\xF0\x90\x80\x80\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF",
       {0x10000, 0x1F600, 0x10FFFF}},
      {"overlong two bytes", "\xC0\x80\xC1\xBF", {R, R, R, R}},
      {"overlong three bytes", "\xE0\x80\xAF\xE0\x9F\xBF", {R, R, R, R, R, R}},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
      {"high surrogate", "\xED\xA0\x80", {R, R, R}},
      {"low surrogate", "\xED\xBF\xBF", {R, R, R}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"no such lead byte", "\xF5\x80\x80\x80\xFF", {R, R, R, R, R}},
      {"a lone continuation byte",
       "a\x80"
       "b",
       {U'a', R, U'b'}},
      {"cut short by a character",
       "\xE3\x81"
       "A",
       {R, R, U'A'}},
      {"cut short by the end", "\xF0\x9F\x98", {R, R, R}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecodeAll(c.bytes), c.read) << c.what;
}

TEST(Utf8, WritesWhatItReads) {
  // One value for each encoded length, from one byte to four.
  for (char32_t cp : {char32_t{0x41}, char32_t{0x7FF}, char32_t{0xFFFF}, char32_t{0x10FFFF}}) {
    std::string s;
    engine::AppendUtf8(s, cp);
    EXPECT_EQ(DecodeAll(s), std::vector<char32_t>{cp});
  }
}

// A text field counts a refused byte as one UTF-16 unit, the U+FFFD it reads.
TEST(Utf8, TextFieldsCountARefusedByteAsOneUnit) {
  EXPECT_EQ(engine::InputField::Utf16Length("\xED\xA0\x80"), 3);
  EXPECT_EQ(engine::InputField::Utf16Length("\xC0\xB1"), 2);
  // U+1F600 lies above U+FFFF, so it takes a surrogate pair.
  EXPECT_EQ(engine::InputField::Utf16Length("\xF0\x9F\x98\x80"), 2);
}

}  // namespace
