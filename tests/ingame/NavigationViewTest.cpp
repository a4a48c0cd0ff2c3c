#include "ingame/views/NavigationView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "ingame/ViewFixture.h"
#include "ingame/views/GuideData.h"

namespace {

using mallowfen::daifugo::GuideData;
using mallowfen::daifugo::NavigationView;

const char* kNav = "Canvas/NavigationView";

class NavigationViewTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    auto list = std::make_shared<MstIdolMemberList>();
    for (int pattern : {0, 3, 5, 7}) {
      auto m = std::make_shared<MstIdolMember>();
      m->memberId = 10 + pattern;
      m->voicePattern = pattern;
      list->push_back(m);
    }
    MasterData::Instance()->mstIdolMemberList = list;
    Seats();
    assets->guideSprite.emplace();
    for (auto& s : *assets->guideSprite)
      s = std::make_shared<engine::Sprite>();
  }
  void TearDown() override {
    MasterData::Instance()->mstIdolMemberList.reset();
    ViewFixture::TearDown();
  }
  NavigationView& Make(int guideMember) {
    game().guideMemberId = guideMember;
    NavigationView& v = engine::Instantiate(mallowfen::daifugo::NavigationViewTemplate(), canvas);
    v.Init();
    frames.Step();
    return v;
  }
  std::string Shown() { return ui.TextOf(std::string(kNav) + "/serifWindow/text_guide"); }
};

// The member's speaking style picks the wording: pattern - 1 held to 0..4;
// no member or an unknown one speaks wording 0.
TEST_F(NavigationViewTest, TheMembersSpeakingStylePicksTheWording) {
  struct Case {
    int member;
    int wording;
  } cases[] = {{0, 0}, {99, 0}, {10, 0}, {13, 2}, {15, 4}, {17, 4}};
  const GuideData::Guide* g = GuideData::Get(9);
  ASSERT_NE(g, nullptr);
  for (const Case& c : cases) {
    NavigationView& v = Make(c.member);
    v.SetGuide(9, 0, false);
    EXPECT_EQ(v.voicePattern, c.wording) << c.member;
    EXPECT_EQ(Shown(), std::string(NavigationView::color_normal) +
                           g->text[static_cast<std::size_t>(c.wording)] + "</color>")
        << c.member;
    v.node().DestroyImmediate();
  }
}

// With the guide off a line still changes picture and text; the window stays
// hidden and the voice is silent unless the line asks to be heard always.
TEST_F(NavigationViewTest, GuideOffChangesPictureAndTextSilentlyUnlessAlways) {
  NavigationView& v = Make(13);
  game().guideActive = false;
  frames.Step();
  EXPECT_FALSE(ui.IsActive(std::string(kNav) + "/serifWindow"));
  v.SetGuide(17, 0, false);
  EXPECT_EQ(v.imageId, 2);
  EXPECT_TRUE(ui.IsActive(std::string(kNav) + "/image_guide"));
  EXPECT_EQ(v.lastGuideId, 17);
  EXPECT_FALSE(v.Saw("voice 17"));
  v.SetGuide(18, 0, true);
  EXPECT_TRUE(v.Saw("voice 18"));
  game().guideActive = true;
  frames.Step();
  EXPECT_TRUE(ui.IsActive(std::string(kNav) + "/serifWindow"));
  v.SetGuide(19, 0, false);
  EXPECT_TRUE(v.Saw("voice 19"));
  // The resting line: picture 1 and no text, no voice.
  v.SetGuide(1, "", 0, 0, true);
  EXPECT_EQ(Shown(), std::string(NavigationView::color_normal) + "</color>");
  EXPECT_EQ(v.imageId, 1);
  EXPECT_FALSE(v.Saw("voice 0"));
}

// In auto play every new line is pink; a line that lacks the member's
// wording shows nothing.
TEST_F(NavigationViewTest, AutoPlayLinesArePinkAndMissingWordingsShowNothing) {
  NavigationView& v = Make(0);
  game().autoActive = true;
  v.SetGuide(0, "待ってね", 0, 0, false);
  EXPECT_EQ(Shown(), "<color=#ff567fff>待ってね</color>");
  EXPECT_TRUE(v.isAutoMode);
  game().autoActive = false;
  v.SetGuide(0, "待ってね", 0, 0, false);
  EXPECT_EQ(Shown(), "<color=#000000ff>待ってね</color>");

  GuideData::Guide shortLine{200, 3, {"one", "two"}};
  v.voicePattern = 2;
  v.SetGuide(&shortLine, 0, true);
  EXPECT_EQ(Shown(), "<color=#000000ff>待ってね</color>");
  EXPECT_FALSE(v.Saw("voice 200"));
  v.voicePattern = 1;
  v.SetGuide(&shortLine, 0, true);
  EXPECT_EQ(Shown(), "<color=#000000ff>two</color>");
  EXPECT_EQ(v.imageId, 3);
}

// A more important line holds 2 s against less important ones; equal or
// smaller numbers always replace it.
TEST_F(NavigationViewTest, AnImportantLineHoldsTwoSecondsAgainstLesserOnes) {
  NavigationView& v = Make(0);
  v.SetGuide(0, "first", 0, 1, false);
  v.SetGuide(0, "lesser", 0, 5, false);
  EXPECT_EQ(v.lastText, "first");
  v.SetGuide(0, "same", 0, 1, false);
  EXPECT_EQ(v.lastText, "same");
  frames.StepSeconds(2.1f);
  v.SetGuide(0, "later", 0, 5, false);
  EXPECT_EQ(v.lastText, "later");
  EXPECT_EQ(v.currentPriority, 5);
}

}  // namespace
