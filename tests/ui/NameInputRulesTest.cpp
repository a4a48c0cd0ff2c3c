/*
 * Checks the name input rules on plain strings: which names are accepted, how long a name is once
 * trimmed, which characters are taken out and where a long name is cut, with lengths counted in
 * UTF-16 units and ten as the limit.
 */
#include "ui/NameInputRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NameInputRules, OkOnlyForATrimmedLengthOfTwoToTen) {
  const struct {
    const char* text;
    bool ok;
  } cases[] = {
      {"", false},
      {"A", false},
      {"AB", true},
      {" A ", false},
      {" AB ", true},
      {"\u3000A\u3000", false},
      {"\u3000あい\u3000", true},
      {"A B", true},
      {"ABCDEFGHIJ", true},
      {"ABCDEFGHIJK", false},
      {"          ", false},
      {"\u3000\u3000\u3000", false},
      {"\t\n\u00A0\u2003", false},
      {"<b>AB</b>", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NameInputRules::IsCorrect(c.text), c.ok) << '"' << c.text << '"';
}

TEST(NameInputRules, TrimmedLengthCountsUtf16Units) {
  EXPECT_EQ(NameInputRules::GetTrimLength("  あいう  "), 3);
  // The space inside the name counts and the ones around it do not: 名, space and 前 give 3.
  EXPECT_EQ(NameInputRules::GetTrimLength("\u3000名 前\u3000"), 3);
  EXPECT_EQ(NameInputRules::GetTrimLength("A\U0001F600"), 3);
}

TEST(NameInputRules, CharactersOutsideTheBasicPlaneAreRemovedOthersStay) {
  EXPECT_EQ(NameInputRules::RemoveSurrogates("あ\U0001F600い\U00020BB7う"), "あいう");
  EXPECT_EQ(NameInputRules::RemoveSurrogates("\u3000A\uFFFDé"), "\u3000A\uFFFDé");
  EXPECT_EQ(NameInputRules::RemoveSurrogates("\U0001F600"), "");
}

// The last input has 9 + 2 = 11 units. A cut after 10 would keep half of the pair, so only 9 units
// remain.
TEST(NameInputRules, EndOfEditCutsToTenUnits) {
  EXPECT_EQ(NameInputRules::CutToLimit("ABCDEFGHIJK"), "ABCDEFGHIJ");
  EXPECT_EQ(NameInputRules::CutToLimit("あいうえおかきくけこさ"), "あいうえおかきくけこ");
  EXPECT_EQ(NameInputRules::CutToLimit("ABC"), "ABC");
  // A pair is never split.
  EXPECT_EQ(NameInputRules::CutToLimit("ABCDEFGHI\U0001F600"), "ABCDEFGHI");
}

}  // namespace
