/*
 * Plays one refused login between the socket link and a peer inside the test process, then checks
 * what is left on the canvas and in the sound service. The link works on a thread of its own while
 * the view lives on frames, so the test steps frames until the peer sees a connection, then until
 * it has read a frame, and answers with an error after that. The view and its sound are confirmed
 * as present beforehand, which gives their later absence its meaning.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "app/AppMatchLinkScreens.h"
#include "data/ConstLanguage.h"
#include "data/GameData.h"
#include "data/GameDataFixture.h"
#include "engine/canvas/Canvas.h"
#include "engine/scene/App.h"
#include "engine/scene/FrameDriver.h"
#include "engine/scene/SceneManager.h"
#include "ingame/IngameScreens.h"
#include "ingame/MatchingView.h"
#include "match/Game.h"
#include "match/client/LoopbackPeer.h"
#include "match/client/SocketClientListner.h"
#include "services/audio/AudioManager.h"
#include "support/TestSecrets.h"
#include "support/UiDriver.h"
#include "ui/PopupLayer.h"

namespace {

using mallowfen::daifugo::Game;
using mallowfen::daifugo::MatchingView;
using mallowfen::daifugo::SocketClientListner;
using PHASE = SocketClientListner::PHASE;

// The matching view against a match server that turns the player away: the
// connection's error path takes the view and its looping sound with it, so
// nothing keeps playing under the error dialog.
class MatchingErrorTest : public GameDataFixture {
 protected:
  void SetUp() override {
    GameDataFixture::SetUp();
    AudioManager::SetOutput(AudioManager::Output::Frames);
    engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
    mallowfen::daifugo::RegisterIngameScreens();
    engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();
    PopupLayer::Build(canvas);
    Game::Instance().isInplay = false;
    auto& data = GameData::Instance();
    data.userId = 4242;
    data.token = "login-token";
    data.multiToken = "match-token";
    data.multiAuthKey = 987654;
    data.multiServerIp = "127.0.0.1";
    data.multiServerPort = peer.port();
    support::UseMatchKeyPrefix("Qz");
    link = &engine::SceneManager::CreateRoot("link").AddComponent<SocketClientListner>(screens);
    link->phase = PHASE::WAIT_START;
    frames.Step();
  }
  void TearDown() override {
    // The link was given the fixture's screens and talks to its peer, so it is destroyed first;
    // the extra frame lets the destruction run while both still exist.
    link->node().Destroy();
    frames.Step();
    GameDataFixture::TearDown();
  }

  // Frames until `done`, letting the link's worker reach the peer between
  // them (bounded; the frames count, not the time).
  template <class F>
  bool StepUntil(F done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      frames.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One more look after the last frame: with 600 frames the condition is tried 601 times, so one
    // met by the final step still counts.
    return done();
  }

  bool ViewUp() { return ui.Find("Canvas/MenuPopup/MatchingView") != nullptr; }
  bool WaitingSound() { return AudioManager::Instance()->IsPlayingSE(MatchingView::seMaching); }

  engine::App app{engine::AppOptions{}};
  engine::FrameDriver frames{app};
  support::UiDriver ui{app, frames};
  LoopbackPeer peer;
  AppMatchLinkScreens screens;
  SocketClientListner* link = nullptr;
};

TEST_F(MatchingErrorTest, RefusedAuthenticationLeavesNoMatchingViewAndNoWaitingSound) {
  link->StartMatching(nullptr);
  frames.Step(2);
  ASSERT_TRUE(ViewUp());
  ASSERT_TRUE(WaitingSound());
  ASSERT_TRUE(StepUntil([&] { return peer.Pending(); }));
  ASSERT_TRUE(peer.Accept());
  std::optional<LoopbackPeer::Bytes> auth;
  // The assignment keeps the frame that ended the wait; a try that finds none leaves auth empty
  // and steps on.
  ASSERT_TRUE(StepUntil([&] { return (auth = peer.ReadFrame(1)).has_value(); }));
  // The server turns the player away and closes the link.
  peer.Write(LoopbackPeer::Frame(LoopbackPeer::Body("noticeError", {1, 0, 0, 0, 5, 3, 0})));
  peer.CloseClient();
  ASSERT_TRUE(StepUntil([&] { return link->phase == PHASE::WAIT_ERROR; }));
  // Checked in each of the 120 frames, because a view or sound that came back for a single frame
  // would slip past one check at the end.
  for (int i = 0; i < 120; ++i) {
    frames.Step();
    ASSERT_FALSE(ViewUp()) << "frame " << i;
    ASSERT_FALSE(WaitingSound()) << "frame " << i;
  }
  EXPECT_NE(ui.Find("Canvas/MenuPopup/DialogOK"), nullptr);
}

}  // namespace
