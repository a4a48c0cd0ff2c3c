/*
 * Drives SceneChanger and the Splash screen frame by frame in a headless app and checks when a
 * scene loads, when the curtain shows and when input is on. Each test builds its component under a
 * new canvas, calls it or changes its state, and steps frames to see what follows. SceneManager
 * and EventSystem hold static state, so the set-up loads an empty scene and turns input on first.
 * The splash tests reuse that fixture and its scene "menu".
 */
#include "app/SceneChanger.h"

#include <gtest/gtest.h>

#include "app/Splash.h"
#include "engine/anim/Animator.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Image.h"
#include "engine/scene/SceneManager.h"
#include "support/HeadlessApp.h"

namespace {

class SceneChangerTest : public support::HeadlessApp {
 protected:
  void SetUp() override {
    engine::SceneManager::Register("next", [] { engine::SceneManager::CreateRoot("Next"); });
    engine::SceneManager::Register("menu", [] { engine::SceneManager::CreateRoot("Menu"); });
    // Builds nothing, and its name serves as the sign that no load has happened yet.
    engine::SceneManager::Register("here", [] {});
    engine::SceneManager::LoadSceneImmediate("here");
    engine::EventSystem::SetEnabled(true);
  }

  SceneChanger& Make(bool animated) {
    engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
    canvas.AddComponent<engine::Canvas>();
    SceneChanger& changer = engine::Instantiate(SceneChangerTemplate(animated), canvas);
    frames.Step();
    return changer;
  }

  bool CurtainShown(SceneChanger& c) { return c.node().GetChild(0)->activeSelf(); }
  // Counts 60 frames to a second. The cast drops any fraction, and the two extra frames make up
  // for it, so half a second gives 32.
  int FramesFor(float seconds) { return static_cast<int>(seconds * 60.0f) + 2; }
};

TEST_F(SceneChangerTest, WithoutAnAnimatorEveryChangeIsImmediate) {
  SceneChanger& c = Make(false);
  EXPECT_EQ(c.mode, SceneChanger::STAY_CLOSE);
  c.Open(false);
  EXPECT_EQ(c.mode, SceneChanger::STAY_OPEN);
  EXPECT_FALSE(c.isBusy);
  EXPECT_FALSE(CurtainShown(c));
  EXPECT_TRUE(engine::EventSystem::enabled());
  c.Close(false);
  EXPECT_EQ(c.mode, SceneChanger::STAY_CLOSE);
  EXPECT_TRUE(CurtainShown(c));
  EXPECT_FALSE(engine::EventSystem::enabled());
  // CloseAndLoad asks for the load in the same call.
  c.CloseAndLoad("next");
  EXPECT_TRUE(engine::SceneManager::isLoading());
  // The call above only asked for the load. This frame makes "next" active, and input is on again
  // although the changer had turned it off.
  frames.Step();
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "next");
  EXPECT_TRUE(engine::EventSystem::enabled());
}

TEST_F(SceneChangerTest, AnimatedOpenBlocksInputUntilTheCurtainIsOpen) {
  SceneChanger& c = Make(true);
  EXPECT_TRUE(c.animator->IsInState("StayClose"));
  c.Open(false);
  EXPECT_TRUE(c.isBusy);
  EXPECT_FALSE(engine::EventSystem::enabled());
  frames.Step(FramesFor(SceneChanger::kMoveSeconds));
  EXPECT_EQ(c.mode, SceneChanger::STAY_OPEN);
  EXPECT_FALSE(c.isBusy);
  EXPECT_TRUE(engine::EventSystem::enabled());
  EXPECT_FALSE(CurtainShown(c));
}

TEST_F(SceneChangerTest, CloseAndLoadLoadsOnceClosedAndAnEmptyNameLoadsNothing) {
  SceneChanger& c = Make(true);
  c.Open(true);
  frames.Step();
  c.CloseAndLoad("");
  frames.Step(FramesFor(SceneChanger::kMoveSeconds));
  EXPECT_EQ(c.mode, SceneChanger::STAY_CLOSE);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "here");
  c.Open(true);
  frames.Step();
  c.CloseAndLoad("next");
  // Three frames are too few for the closing move, so a load that did not wait for the curtain
  // would show here.
  frames.Step(3);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "here");  // still closing
  frames.Step(FramesFor(SceneChanger::kMoveSeconds));
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "next");
}

TEST_F(SceneChangerTest, CloseImmediateLeavesInputOffUntilOpenAndTheNextSceneHasItBack) {
  SceneChanger& c = Make(true);
  c.Open(true);
  frames.Step();
  c.Close(true);
  // Input must not come back by itself while the curtain stays shut, however many frames pass.
  frames.Step(30);
  EXPECT_EQ(c.mode, SceneChanger::STAY_CLOSE);
  EXPECT_FALSE(engine::EventSystem::enabled());
  c.Open(true);
  EXPECT_TRUE(engine::EventSystem::enabled());
  c.Close(true);
  engine::SceneManager::LoadSceneImmediate("next");
  EXPECT_TRUE(engine::EventSystem::enabled());
}

// --- Splash

class SplashTest : public SceneChangerTest {
 protected:
  Splash& MakeSplash(int pictures) {
    engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::Template<Splash> tmpl = SplashTemplate();
    // The old builder is copied out first, because the new lambda takes its place in tmpl.build
    // and still has to call it.
    auto build = tmpl.build;
    tmpl.build = [build, pictures](engine::Node& root) -> Splash& {
      Splash& s = build(root);
      s.spSplashs.assign(static_cast<std::size_t>(pictures), nullptr);
      s.captions.resize(static_cast<std::size_t>(pictures));
      return s;
    };
    return engine::Instantiate(tmpl, canvas);
  }
  // Frames until "menu" is loaded, at most `limit`.
  int FramesUntilMenu(int limit) {
    for (int i = 1; i <= limit; ++i) {
      frames.Step();
      if (engine::SceneManager::activeSceneName() == "menu") return i;
    }
    return -1;
  }
};

TEST_F(SplashTest, EachPictureStaysOneSecondAndFadesInAndOutInHalfASecond) {
  struct Case {
    int pictures;
    float seconds;  // to the load of "menu"
  };
  // An empty list keeps the timing of one picture and shows none.
  for (Case c : {Case{0, 1.5f}, Case{1, 1.5f}, Case{2, 3.5f}}) {
    SCOPED_TRACE(c.pictures);
    // "menu" is still active from the round before, and FramesUntilMenu would return 1 at once
    // without this.
    engine::SceneManager::LoadSceneImmediate("here");
    Splash& s = MakeSplash(c.pictures);
    if (c.pictures == 0) EXPECT_FALSE(s.imgSplash->enabled());
    const int n = FramesUntilMenu(600);
    // A second picture adds two seconds, one to stay and half a second for each fade, so 1.5
    // becomes 3.5 seconds, which is 210 frames.
    const int expected = static_cast<int>(c.seconds * 60.0f);
    EXPECT_NEAR(n, expected, 3);
  }
}

// Long frames (the engine caps one at a third of a second) overshoot the
// fade: alpha is clamped to 0..1 and the step completes it.
TEST_F(SplashTest, AFrameLongerThanTheRestOfAFadeCompletesItClamped) {
  Splash& s = MakeSplash(2);
  frames.Step();
  s.status = Splash::FADE_OUT;
  s.imgSplash->SetColor(engine::Color{1, 1, 1, 0.5f});
  // The frame counts as a third of a second, which moves a half-second fade by about 0.67. From
  // 0.5 the alpha would fall to about -0.17, so it is held at 0 and the next picture begins.
  app.Frame(0.6f);
  EXPECT_EQ(s.index, 1);
  EXPECT_EQ(s.status, Splash::FADE_IN);
  EXPECT_FLOAT_EQ(s.imgSplash->color().a, 0.0f);
  s.imgSplash->SetColor(engine::Color{1, 1, 1, 0.5f});
  app.Frame(0.6f);
  EXPECT_EQ(s.status, Splash::WAIT);
  EXPECT_FLOAT_EQ(s.imgSplash->color().a, 1.0f);
  EXPECT_FLOAT_EQ(s.imgPaddingTop->color().a, 1.0f);
}

}  // namespace
