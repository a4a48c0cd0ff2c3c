#include "ingame/views/ShutampSelect.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/canvas/Image.h"
#include "engine/canvas/UiRectMath.h"
#include "ingame/DaifugoScene.h"
#include "ingame/MatchSceneFixture.h"
#include "ingame/views/CyalumeSelectItem.h"
#include "ingame/views/FxCyalume.h"
#include "ingame/views/MemberInfoView.h"
#include "ingame/views/MemberInfoViewItem.h"
#include "ingame/views/ShutampSelectItem.h"

namespace {

using mallowfen::daifugo::CyalumeInfo;
using mallowfen::daifugo::CyalumeSelectItem;
using mallowfen::daifugo::DaifugoScene;
using mallowfen::daifugo::Game;
using mallowfen::daifugo::ShutampSelect;
using mallowfen::daifugo::ShutampSelectItem;

const std::string kBar = "Canvas/Daifugo/ShutampSelect/";

// The selector in a running offline match, with a stamp deck and a
// glowstick deck given before the scene loads.
class ShutampSelectTest : public MatchSceneFixture {
 protected:
  void Load(std::vector<CyalumeInfo> deck, std::array<int, 5> stamps = {11, 12, 13, 0, 0}) {
    SetUpOffline();
    GameData::Instance().shutampDeck = stamps;
    Game::Instance().cyalumeDeck = std::move(deck);
    scene = LoadMatch();
    ASSERT_TRUE(ui.StepUntil([&] { return CurtainOpen(); }));
    ASSERT_TRUE(ui.StepUntil([&] { return !scene->instanceIntroduction; }, 60 * 20));
    frames.Step(2);
    bar = scene->shutampSelect.get();
    ASSERT_NE(bar, nullptr);
  }
  // Online from here on: the selector starts again as the scene would.
  void GoOnline() {
    Game::Instance().isOnlineMulti = true;
    bar->Init(scene, GameData::Instance().shutampDeck, Game::Instance().cyalumeDeck);
  }
  void ToSticks() {
    ASSERT_TRUE(ui.Tap(kBar + "btnMode"));
    frames.StepSeconds(0.35f);
    ASSERT_EQ(bar->mode, ShutampSelect::Mode::CYALUME);
  }
  // Holds the stick's button for `seconds`.
  void Press(int k, float seconds) {
    engine::Node* n = ui.Find(kBar + "cyalume" + std::to_string(k) + "/button");
    ASSERT_NE(n, nullptr);
    const engine::Vector2 at = ui.CenterOf(*n);
    ui.PointerDown(at);
    frames.StepSeconds(seconds);
    ui.PointerUp(at);
    frames.StepSeconds(0.3f);
  }
  CyalumeSelectItem& Stick(int k) { return *bar->CyalumeSelectItems[static_cast<std::size_t>(k)]; }
  std::string Count(int k) {
    return ui.TextOf(kBar + "cyalume" + std::to_string(k) + "/button/text_count");
  }

  DaifugoScene* scene = nullptr;
  ShutampSelect* bar = nullptr;
};

// Two taps 0.2 s apart send one stamp; the buttons are grey for 0.3 s.
TEST_F(ShutampSelectTest, TwoStampTapsCloserThanTheCoolDownSendOne) {
  Load({});
  EXPECT_TRUE(ui.IsActive(kBar + "shutamp1"));
  EXPECT_FALSE(ui.IsActive(kBar + "shutamp3"));  // an empty slot
  ShutampSelectItem& second = *bar->ShutampSelectItems[1];
  ASSERT_TRUE(ui.Tap(kBar + "shutamp0/button"));
  EXPECT_EQ(second.bg->color(), second.color_disable);
  frames.StepSeconds(0.2f);
  ui.Tap(kBar + "shutamp1/button");
  EXPECT_EQ(bar->Count("shutamp 11"), 1);
  EXPECT_EQ(bar->Count("shutamp 12"), 0);
  frames.StepSeconds(0.15f);
  EXPECT_EQ(second.bg->color(), engine::Color::white());
  ASSERT_TRUE(ui.Tap(kBar + "shutamp1/button"));
  EXPECT_EQ(bar->Count("shutamp 12"), 1);
}

// A second press of the mode button while the change runs is ignored; the
// first hint goes for good, the second stands over the last usable stick.
TEST_F(ShutampSelectTest, ModeButtonTwiceQuicklyChangesOnceAndPlacesTheHint) {
  Load({{501, 0, 0}, {502, 3, 0}, {0, 0, 0}});
  EXPECT_TRUE(ui.IsActive(kBar + "helpSyalume1"));
  ASSERT_TRUE(ui.Tap(kBar + "btnMode"));
  frames.StepSeconds(0.1f);
  ASSERT_TRUE(bar->isBusy);
  ui.Tap(kBar + "btnMode");
  frames.StepSeconds(0.3f);
  EXPECT_FALSE(bar->isBusy);
  EXPECT_EQ(bar->mode, ShutampSelect::Mode::CYALUME);
  EXPECT_TRUE(ui.IsActive(kBar + "cyalume1"));
  EXPECT_FALSE(ui.IsActive(kBar + "cyalume2"));  // id 0
  EXPECT_FALSE(ui.IsActive(kBar + "shutamp0"));
  EXPECT_FALSE(ui.IsActive(kBar + "helpSyalume1"));
  EXPECT_FALSE(GameData::Instance().dispCyalumeHelp1);
  ASSERT_TRUE(ui.IsActive(kBar + "helpSyalume2"));
  EXPECT_EQ(bar->helpSyalume2->rect().anchoredPosition.x,
            Stick(1).node().rect().anchoredPosition.x);
  ASSERT_TRUE(ui.Tap(kBar + "btnMode"));
  frames.StepSeconds(0.35f);
  EXPECT_EQ(bar->mode, ShutampSelect::Mode::SHUTAMP);
  EXPECT_TRUE(ui.IsActive(kBar + "shutamp0"));
  EXPECT_FALSE(ui.IsActive(kBar + "cyalume1"));
  EXPECT_FALSE(ui.IsActive(kBar + "helpSyalume2"));
}

// Online, a never-used stick without stock cannot be pressed; lighting a
// colour that stands twice costs one from both, once; offline the same
// stick reads "Free" and lights.
TEST_F(ShutampSelectTest, StockDecidesOnlineAndOfflineSticksAreFree) {
  Load({{501, 0, 0}, {502, 2, 0}, {502, 2, 0}});
  GoOnline();
  ToSticks();
  EXPECT_EQ(Count(0), "x0");
  Press(0, 0.4f);
  EXPECT_FALSE(Stick(0).active);
  EXPECT_FALSE(bar->Saw("switch 0 on"));
  Press(1, 0.4f);
  EXPECT_TRUE(Stick(1).active);
  EXPECT_EQ(Count(1), "使用中");
  EXPECT_EQ(Count(2), "x1");
  Press(1, 0.4f);  // off
  EXPECT_FALSE(Stick(1).active);
  Press(1, 0.4f);  // on again: no cost
  EXPECT_TRUE(Stick(1).active);
  EXPECT_EQ(Count(2), "x1");
  EXPECT_EQ(Game::Instance().cyalumeDeck[2].cyalumeCnt, 1);
  EXPECT_EQ(Game::Instance().cyalumeState, std::vector<int>{1});

  Game::Instance().isOnlineMulti = false;
  bar->Init(scene, GameData::Instance().shutampDeck, Game::Instance().cyalumeDeck);
  ToSticks();
  EXPECT_EQ(Count(0), "Free");
  Press(0, 0.4f);
  EXPECT_TRUE(Stick(0).active);
}

// A 0.2 s press on a lit stick swings the lit sticks, in the order they
// were lit, at -18, -36 and -54 degrees; a 0.3 s press switches it off.
TEST_F(ShutampSelectTest, ShortPressShakesLongPressSwitchesOff) {
  Load({{503, 0, 0}, {505, 0, 0}, {507, 0, 0}});
  ToSticks();
  Press(2, 0.4f);
  Press(0, 0.4f);
  Press(1, 0.4f);
  ASSERT_EQ(Game::Instance().cyalumeState, (std::vector<int>{2, 0, 1}));
  Press(0, 0.2f);
  EXPECT_TRUE(Stick(0).active);
  EXPECT_TRUE(bar->Saw("shake 0"));
  auto& panel = *scene->memberInfoView->members[0];
  const int ids[] = {507, 503, 505};
  const float angles[] = {-18, -36, -54};
  for (int k = 0; k < 3; ++k) {
    auto& stick = *panel.fx_cyalumes[static_cast<std::size_t>(k)];
    EXPECT_EQ(stick.cyalumeId, ids[k]);
    float z = stick.node().parent()->transform().localRotation.eulerAngles().z;
    if (z > 180) z -= 360;
    EXPECT_NEAR(z, angles[k], 0.01) << k;
  }
  Press(0, 0.34f);
  EXPECT_FALSE(Stick(0).active);
  EXPECT_EQ(Game::Instance().cyalumeState, (std::vector<int>{2, 1}));
}

}  // namespace
