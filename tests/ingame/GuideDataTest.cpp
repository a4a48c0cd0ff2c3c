/*
 * Checks the guide table by walking it whole, by looking up single ids and by choosing wordings
 * for a speaking style, including ids and styles outside the valid values.
 */
#include "ingame/views/GuideData.h"

#include <gtest/gtest.h>

#include <set>

using mallowfen::daifugo::GuideData;

TEST(GuideData, TableHoldsEachIdOnceWithPicturesOneToEightAndFiveWordings) {
  const auto& table = GuideData::guideTable();
  ASSERT_EQ(table.size(), 48u);
  std::set<int> ids;
  for (const auto& g : table) {
    EXPECT_TRUE(ids.insert(g.id).second) << g.id;
    EXPECT_GE(g.image, 1) << g.id;
    EXPECT_LE(g.image, 8) << g.id;
    for (const auto& t : g.text)
      EXPECT_FALSE(t.empty()) << g.id;
  }
  EXPECT_EQ(table.front().id, 5);
  EXPECT_EQ(table.back().id, 100);
}

TEST(GuideData, GetFindsEntriesAndAnswersNullForIdsOutsideTheTable) {
  // 27, 48, 73, 90 and 99 lie between the first id, 5, and the last, 100, so the ids have gaps and
  // cannot serve as table positions.
  for (int missing : {0, 1, 4, 27, 48, 73, 90, 99, 101, -1})
    EXPECT_EQ(GuideData::Get(missing), nullptr) << missing;
  const GuideData::Guide* pass = GuideData::Get(9);
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(pass->image, 1);
  EXPECT_EQ(pass->text[0], "パース！");
  EXPECT_EQ(pass->text[4], "パスです");
  const GuideData::Guide* last = GuideData::Get(72);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->image, 5);
  EXPECT_EQ(GuideData::Get(6)->text[0], "VELT36 ○○○○です。対戦お願いします！");
  EXPECT_EQ(GuideData::Get(57)->text[4], "Jokerの使いどころ…\n悩みますね");
}

TEST(GuideData, SpeakingStylesPickDifferentWordingsAndOutOfRangeStylesAreHeld) {
  const GuideData::Guide& g = *GuideData::Get(100);
  EXPECT_EQ(GuideData::Text(g, 1), "私に任せて！");
  EXPECT_EQ(GuideData::Text(g, 3), "私、頑張る！");
  EXPECT_EQ(GuideData::Text(g, 5), "私に任せてください！");
  // Styles run from 1 to 5 and are held to the nearer end: 0 gives the wording of 1, and 9 that of
  // 5.
  EXPECT_EQ(GuideData::Text(g, 0), GuideData::Text(g, 1));
  EXPECT_EQ(GuideData::Text(g, 9), GuideData::Text(g, 5));
}
