/*
 * Drives a ScriptedVideoPlayer frame by frame and checks the events it raises, its state and what
 * it draws. Make builds a player on a new root node and has its events append a word to log; a
 * test then calls the player, steps frames and compares the whole log, so a missing, extra or
 * misplaced event fails it. Events come out of the stepping, so the log is checked after a Step
 * and not straight after a call.
 */
#include "engine/video/ScriptedVideoPlayer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "support/HeadlessApp.h"

namespace {

using engine::Node;
using engine::SceneManager;
using engine::ScriptedVideoPlayer;
using engine::VideoPlayer;
using Log = std::vector<std::string>;

class ScriptedVideoPlayerTest : public support::HeadlessApp {
 protected:
  // The player belongs to its node, so the reference is good only until that node is destroyed.
  ScriptedVideoPlayer& Make(ScriptedVideoPlayer::Script script = {}) {
    Node& n = SceneManager::CreateRoot("movie");
    auto& p = n.AddComponent<ScriptedVideoPlayer>(std::move(script));
    p.SetUrl("https://example.invalid/card.mp4");
    p.prepared.Add([this](VideoPlayer&) { log.push_back("prepared"); });
    p.started.Add([this](VideoPlayer&) { log.push_back("started"); });
    p.ended.Add([this](VideoPlayer&) { log.push_back("ended"); });
    p.error.Add([this](VideoPlayer&, const std::string& m) { log.push_back("error: " + m); });
    return p;
  }
  Log log;
};

TEST_F(ScriptedVideoPlayerTest, PreparedThenStartedThenEnded) {
  ScriptedVideoPlayer::Script script;
  script.prepareFrames = 3;
  script.startFrames = 2;
  script.length = 0.5;
  auto& p = Make(script);
  p.Prepare();
  EXPECT_EQ(p.state(), VideoPlayer::State::Preparing);
  // prepareFrames is 3: two frames bring nothing, the third brings the event.
  frames.Step(2);
  EXPECT_TRUE(log.empty());
  frames.Step();
  EXPECT_EQ(log, (Log{"prepared"}));
  EXPECT_TRUE(p.isPrepared());
  ASSERT_NE(p.currentFrame(), nullptr);  // the first picture shows once prepared
  EXPECT_EQ(p.currentFrame()->width, 16);

  p.Play();
  EXPECT_TRUE(p.isPlaying());
  frames.Step(2);
  EXPECT_EQ(log, (Log{"prepared", "started"}));
  frames.StepSeconds(0.5f);
  EXPECT_EQ(log, (Log{"prepared", "started", "ended"}));
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(p.state(), VideoPlayer::State::Ended);
}

TEST_F(ScriptedVideoPlayerTest, PlayOnAnUnpreparedPlayerPreparesFirst) {
  auto& p = Make();
  p.Play();
  frames.Step(3);
  EXPECT_EQ(log, (Log{"prepared", "started"}));
  EXPECT_EQ(p.prepareCount(), 1);
  // A second Play while playing changes nothing; Play while preparing plays
  // once prepared.
  p.Play();
  // The count would be 2 if the second Play had started over.
  EXPECT_EQ(p.playbackCount(), 1);
}

TEST_F(ScriptedVideoPlayerTest, APreparedPlayerPlaysWithoutPreparingAgain) {
  auto& p = Make();
  p.Prepare();
  frames.Step();
  p.Prepare();  // already prepared: nothing
  p.Play();
  frames.Step();
  EXPECT_EQ(p.prepareCount(), 1);
  EXPECT_EQ(log, (Log{"prepared", "started"}));
  // After Stop the source is let go: the next Play prepares again.
  p.Stop();
  EXPECT_FALSE(p.isPrepared());
  p.Play();
  frames.Step(2);
  EXPECT_EQ(p.prepareCount(), 2);
  EXPECT_EQ(log, (Log{"prepared", "started", "prepared", "started"}));
}

TEST_F(ScriptedVideoPlayerTest, ErrorsStopThePlayer) {
  struct Case {
    const char* name;
    std::function<void(ScriptedVideoPlayer&)> act;
    std::string message;
  };
  std::vector<Case> cases = {
      {"source refused",
       [](ScriptedVideoPlayer& p) {
         auto s = p.script();
         s.prepareError = "404";
         p.SetScript(s);
         p.Play();
       },
       "error: 404"},
      {"no URL",
       [](ScriptedVideoPlayer& p) {
         p.SetUrl("");
         p.Prepare();
       },
       "error: no URL to play"},
      {"failure while playing",
       [this](ScriptedVideoPlayer& p) {
         p.Play();
         frames.Step(3);
         // Preparing and starting have logged their own events by now; only the error should be
         // compared.
         log.clear();
         p.Fail("decode error");
       },
       "error: decode error"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    log.clear();
    auto& p = Make();
    tc.act(p);
    frames.Step(2);
    EXPECT_EQ(log, (Log{tc.message}));
    EXPECT_EQ(p.state(), VideoPlayer::State::Failed);
    EXPECT_FALSE(p.isPlaying());
    // The player goes with its node, so the next case starts without it.
    p.node().Destroy();
    frames.Step();
  }
}

TEST_F(ScriptedVideoPlayerTest, PreparingThatNeverEndsTimesOut) {
  ScriptedVideoPlayer::Script script;
  script.prepareFrames = -1;
  auto& p = Make(script);
  p.SetPrepareTimeout(2);
  p.Play();
  // 1.9 s is under the 2 s limit, and the next 0.2 s brings the total to 2.1 s.
  frames.StepSeconds(1.9f);
  EXPECT_TRUE(log.empty());
  frames.StepSeconds(0.2f);
  EXPECT_EQ(log, (Log{"error: preparing the movie timed out"}));
  // Completing late changes nothing.
  p.CompletePrepare();
  frames.Step();
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(ScriptedVideoPlayerTest, StopDropsEventsAndDisablingStops) {
  auto& p = Make();
  p.Prepare();
  p.CompletePrepare();  // due at the next Update
  // Stop comes before that Update, so the due event must be dropped.
  p.Stop();
  frames.Step(3);
  EXPECT_TRUE(log.empty());

  p.Play();
  frames.Step(2);
  ASSERT_TRUE(p.isPlaying());
  p.SetEnabled(false);
  EXPECT_EQ(p.state(), VideoPlayer::State::Idle);
  frames.StepSeconds(2);
  // No "ended" here: disabling stops the player as Stop does, and the frames after it raise
  // nothing.
  EXPECT_EQ(log, (Log{"prepared", "started"}));
}

TEST_F(ScriptedVideoPlayerTest, ALoopingMovieEndsEachTimeRoundAndGoesOn) {
  ScriptedVideoPlayer::Script script;
  script.length = 0.5;
  auto& p = Make(script);
  p.SetLooping(true);
  p.Play();
  frames.Step(2);
  // Two rounds of 0.5 s fit in this second, and each must raise its own "ended".
  frames.StepSeconds(1.0f);
  EXPECT_EQ(log, (Log{"prepared", "started", "ended", "ended"}));
  EXPECT_TRUE(p.isPlaying());
}

TEST_F(ScriptedVideoPlayerTest, AListenerMayDestroyThePlayer) {
  auto& p = Make();
  // The listener from Make logs "prepared" and this one destroys the node in the middle of the
  // event. The Play still waiting for the preparation must not go on to "started".
  p.prepared.Add([](VideoPlayer& v) { v.node().Destroy(); });
  p.started.Add([this](VideoPlayer&) { log.push_back("never"); });
  p.Play();
  frames.Step(3);
  EXPECT_EQ(log, (Log{"prepared"}));
}

TEST_F(ScriptedVideoPlayerTest, OverTheScreenTheMovieIsFittedWithItsAspectKept) {
  auto& p = Make();  // a 16:9 grey picture on the 640x1136 output: 640x360, centred
  p.SetRenderOverScreen(true);
  // Reads one pixel of what the renderer has drawn. The mask drops the alpha byte, which is the
  // highest on a little-endian machine, so black is 0 whatever its alpha.
  auto pixel = [&](int x, int y) {
    std::uint32_t rgba = 0;
    SDL_Rect at{x, y, 1, 1};
    SDL_RenderReadPixels(app.renderer().sdl(), &at, SDL_PIXELFORMAT_RGBA32, &rgba, 4);
    return rgba & 0xffffffu;  // red, green, blue (bytes in memory order)
  };
  p.Prepare();
  frames.Step(2);
  EXPECT_EQ(pixel(320, 568), 0u);  // prepared, not playing: nothing drawn
  p.Play();
  frames.Step(2);
  EXPECT_EQ(pixel(320, 568), 0x808080u);
  // The picture covers rows 388 to 747, as (1136 - 360) / 2 = 388. Row 390 is just inside, and 380
  // and 760 just outside; column 2 shows that it spans the width.
  EXPECT_EQ(pixel(2, 390), 0x808080u);
  EXPECT_EQ(pixel(320, 380), 0u);  // above the picture
  EXPECT_EQ(pixel(320, 760), 0u);  // below it
  ASSERT_NE(p.Texture(app.renderer().sdl()), nullptr);
  p.Stop();
  frames.Step();
  EXPECT_EQ(pixel(320, 568), 0u);
}

}  // namespace
