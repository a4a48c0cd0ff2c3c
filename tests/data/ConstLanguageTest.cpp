#include "data/ConstLanguage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

// A member's speaking style picks one of the five wordings; the match guide
// clamps patterns outside 1..5.
const char* PassLine(int voicePattern) {
  static constexpr std::array<const char*, 5> lines = {
      ConstLanguage::Guide9A, ConstLanguage::Guide9B, ConstLanguage::Guide9C,
      ConstLanguage::Guide9D, ConstLanguage::Guide9E};
  return lines[static_cast<size_t>(std::clamp(voicePattern - 1, 0, 4))];
}

std::string Fill(std::string text, const std::string& placeholder, const std::string& value) {
  text.replace(text.find(placeholder), placeholder.size(), value);
  return text;
}

TEST(ConstLanguageTest, GuideLineFollowsTheSpeakingStyle) {
  EXPECT_STREQ(PassLine(3), "ここはパスっと！");
  EXPECT_STREQ(PassLine(0), "パース！");
  EXPECT_STREQ(PassLine(7), "パスです");
  // The self-introduction keeps its placeholder for the screen to show as is.
  EXPECT_NE(std::string(ConstLanguage::Guide6A).find("○○○○"), std::string::npos);
}

TEST(ConstLanguageTest, PlaceholdersSitWhereTheScreensFillThem) {
  std::string error = Fill(ConstLanguage::titleError, "{0}", "-1003");
  EXPECT_TRUE(error.ends_with("\nエラーコード：-1003"));
  EXPECT_EQ(Fill(ConstLanguage::downloadProgress, "{0:D}", "42"), "ダウンロード中... 42%");
}

TEST(ConstLanguageTest, JoinedMailLinesKeepTheirSpacing) {
  std::string head = std::string(ConstLanguage::mailCaution) + ConstLanguage::newLine +
                     ConstLanguage::mailAppVersion;
  EXPECT_EQ(head, "※以下は削除しないで下さい \nアプリバージョン   ：");
}

}  // namespace
