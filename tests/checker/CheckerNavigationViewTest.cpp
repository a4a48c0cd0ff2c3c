// The guide pictures of the in-game checker: the caption's count, the
// pictures by letter, the speech window following the guide switch, member
// 0, and the packages of earlier members (given back on a change, a late
// one given back and ignored).

#include "checker/in/CheckerNavigationView.h"

#include <gtest/gtest.h>

#include <string>

#include "checker/CheckerInFixture.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"

namespace {

using mallowfen::daifugo::InGameChecker::CheckerNavigationView;
using mallowfen::daifugo::InGameChecker::CheckerNavigationViewTemplate;

const std::string kView = "Canvas/CheckerNavigationView/";

class CheckerNavigationViewTest : public CheckerInTest {
 protected:
  CheckerNavigationView& Make() {
    CheckerNavigationView& v = engine::Instantiate(CheckerNavigationViewTemplate(), canvas);
    Settle(1);
    return v;
  }
  std::string Caption() { return ui.TextOf(kView + "serifWindow/text_guide"); }
  std::string Picture(CheckerNavigationView& v) {
    engine::Image* image = v.image_guide.get();
    if (!image || !image->node().activeSelf() || !image->sprite()) return "";
    return image->sprite()->name;
  }
};

// Next wraps from No 8 to No 1; any index is taken modulo 8 into 0..7.
TEST_F(CheckerNavigationViewTest, TheCaptionCountsOneToEightAndWraps) {
  CheckerNavigationView& v = Make();
  v.Init(nullptr, 0);
  v.SetGuide(0);
  EXPECT_EQ(Caption(), "【ガイド画像No 1】");
  for (int press = 1; press <= 8; ++press) {
    QuietSounds();
    ASSERT_TRUE(ui.Tap(kView + "btnNextGuide"));
    EXPECT_TRUE(audio->seButton.IsPlaying());
    const int shown = press % 8 + 1;
    EXPECT_EQ(Caption(), "【ガイド画像No " + std::to_string(shown) + "】") << press;
    EXPECT_EQ(v.guideIndex, press % 8);
  }
  struct Case {
    int index;
    const char* caption;
  } cases[] = {{-1, "【ガイド画像No 8】"}, {-9, "【ガイド画像No 8】"}, {17, "【ガイド画像No 2】"}};
  for (const Case& c : cases) {
    v.SetGuide(c.index);
    EXPECT_EQ(Caption(), c.caption) << c.index;
    EXPECT_GE(v.imageId, 0);
    EXPECT_LT(v.imageId, 8);
  }
}

// Member 0 asks for no package; without packages the slots stay empty and
// no picture shows, the caption still counts.
TEST_F(CheckerNavigationViewTest, MemberZeroAndNoDownloadsLeaveThePictureEmpty) {
  CheckerNavigationView& v = Make();
  v.Init(nullptr, 0);
  v.SetGuide(0);
  Settle(5);
  EXPECT_TRUE(v.assetBundleName.empty());
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(Picture(v), "");
  GameData::Instance().enableDownloadBundle = false;
  v.Init(nullptr, 4);
  v.SetGuide(2);
  Settle(5);
  EXPECT_EQ(Picture(v), "");
  EXPECT_EQ(Caption(), "【ガイド画像No 3】");
  for (const auto& s : v.guideSprites)
    EXPECT_EQ(s, nullptr);
}

TEST_F(CheckerNavigationViewTest, TheSpeechWindowFollowsTheGuideSwitch) {
  Make();
  auto& game = mallowfen::daifugo::Game::Instance();
  game.guideActive = false;
  Settle(1);
  EXPECT_FALSE(ui.IsActive(kView + "serifWindow"));
  game.guideActive = true;
  Settle(1);
  EXPECT_TRUE(ui.IsActive(kView + "serifWindow"));
}

// Each letter's picture goes into its slot; the picture follows the index.
// A member change gives the earlier package back, and until the new one
// comes the earlier picture stays with the caption back at No 1.
TEST_F(CheckerNavigationViewTest, PicturesByLetterAndAChangeGivesThePackageBack) {
  UseList({"guidemember4", "guidemember7"});
  Cache("guidemember4", Package("guidemember4"));
  Serve("guidemember7");  // downloaded: it comes later than a cached one
  CheckerNavigationView& v = Make();
  v.Init(nullptr, 4);
  v.SetGuide(0);
  ASSERT_TRUE(Until([&] { return v.guideSprites[7] != nullptr; }));
  EXPECT_EQ(Picture(v), "guide_A_4");
  v.SetGuide(2);
  EXPECT_EQ(Picture(v), "guide_C_4");
  EXPECT_EQ(Count("guidemember4"), 1);

  v.Init(nullptr, 7);
  v.SetGuide(0);
  EXPECT_EQ(Count("guidemember4"), -1000);
  EXPECT_EQ(Picture(v), "guide_C_4");
  EXPECT_EQ(Caption(), "【ガイド画像No 1】");
  ASSERT_TRUE(Until([&] { return Picture(v) == "guide_A_7"; }));
  EXPECT_EQ(Count("guidemember7"), 1);
  v.node().DestroyImmediate();
  EXPECT_EQ(Count("guidemember7"), -1000);
}

// A package that comes for a member no longer shown goes back and fills
// nothing.
TEST_F(CheckerNavigationViewTest, ALatePackageIsGivenBackAndIgnored) {
  UseList({"guidemember4", "guidemember7"});
  Serve("guidemember4");  // downloaded: it comes after the cached one
  Cache("guidemember7", Package("guidemember7"));
  CheckerNavigationView& v = Make();
  v.Init(nullptr, 4);
  v.Init(nullptr, 7);
  v.SetGuide(0);
  ASSERT_TRUE(Until([&] {
    return Registered("guidemember4") && store->downloading.empty() && store->loading.empty() &&
           v.guideSprites[7] != nullptr;
  }));
  Settle(10);
  for (std::size_t i = 0; i < v.guideSprites.size(); ++i) {
    ASSERT_NE(v.guideSprites[i], nullptr) << i;
    EXPECT_EQ(v.guideSprites[i]->name,
              std::string("guide_") + CheckerNavigationView::types[i] + "_7");
  }
  EXPECT_EQ(Count("guidemember4"), -1000);
  EXPECT_EQ(Count("guidemember7"), 1);
}

}  // namespace
