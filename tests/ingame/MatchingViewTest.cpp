/*
 * Drives the two waiting popups with frame steps, button taps and direct calls, and reads the
 * result from node paths, label texts and the sound service. A test opens its view through
 * MenuPopup, hands Show a callback and then steps, since the view's start-up happens on a frame
 * and not inside Show. Counters in the callbacks show how often a press got through.
 */
#include "ingame/MatchingView.h"

#include <gtest/gtest.h>

#include "engine/canvas/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "ingame/IngameScreens.h"
#include "ingame/OchimodoriView.h"
#include "services/audio/AudioManager.h"
#include "support/HeadlessApp.h"
#include "support/UiDriver.h"
#include "ui/MatchPopups.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"
#include "ui/PopupRegistry.h"

namespace {

using mallowfen::daifugo::MatchingView;
using mallowfen::daifugo::OchimodoriView;

// The two views as the match-server connection opens them: through the
// popup manager's openers, over a canvas with the popup layer and a real
// sound service on the frame clock.
class MatchViewsTest : public support::HeadlessApp {
 protected:
  void SetUp() override {
    AudioManager::SetOutput(AudioManager::Output::Frames);
    engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
    mallowfen::daifugo::RegisterIngameScreens();
    canvas = &engine::SceneManager::CreateRoot("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    PopupLayer::Build(*canvas);
    frames.Step();
  }
  bool WaitingSoundPlays() {
    return AudioManager::Instance()->IsPlayingSE(MatchingView::seMaching);
  }

  engine::Node* canvas = nullptr;
  support::UiDriver ui{app, frames};
};

TEST_F(MatchViewsTest, MatchingViewIsNotStackedCountsFromOneAndLoopsItsSoundWhileCancellable) {
  auto* view = static_cast<MatchingView*>(MenuPopup::ShowMatching());
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(MenuPopup::Instance()->goStack.empty());
  int cancels = 0;
  view->Show([&] { ++cancels; });
  view->SetEntry(3, 4);  // before the view runs: its start-up count wins
  frames.Step();
  EXPECT_EQ(view->entry_cur, 1);
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/MatchingView/text_entry_num"),
            "<color=#FFE060>1</color><color=#FFFFFF> / 4</color>");
  EXPECT_TRUE(WaitingSoundPlays());
  // Once the view has run its first frame a count is taken as given, so whether SetEntry comes
  // before or after that frame decides which number is shown.
  view->SetEntry(2, 4);
  frames.Step();
  EXPECT_EQ(view->entry_cur, 2);
  // CloseAll leaves the unstacked view.
  MenuPopup::Instance()->CloseAll();
  frames.Step();
  EXPECT_NE(ui.Find("Canvas/MenuPopup/MatchingView"), nullptr);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/MatchingView/btn_cancel"));
  // The handler is called past the button, so the guard against a repeated press has to sit in the
  // view and not in the button being hidden.
  view->OnBtnCancel();  // a second press
  EXPECT_EQ(cancels, 1);
}

TEST_F(MatchViewsTest, AfterTheMatchIsMadeCancelStaysHiddenAndTheSoundIsNotStartedAgain) {
  auto* view = static_cast<MatchingView*>(MenuPopup::ShowMatching());
  ASSERT_NE(view, nullptr);
  int cancels = 0;
  view->Show([&] { ++cancels; });
  frames.Step(2);
  view->MachingComplete();
  // Silences the loop begun in the first two frames. If the sound plays after the next 30, the
  // view must have started it again.
  AudioManager::Instance()->StopSE();
  frames.Step(30);
  EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/MatchingView/btn_cancel"));
  EXPECT_FALSE(WaitingSoundPlays());
  view->OnBtnCancel();
  EXPECT_EQ(cancels, 0);
  // A count of 0 out of 0 gives an empty text, not "0 / 0".
  view->SetEntry(0, 0);
  EXPECT_EQ(view->EntryText(), "");
}

TEST_F(MatchViewsTest, DestroyingTheMatchingViewStopsItsSound) {
  auto* view = static_cast<MatchingView*>(MenuPopup::ShowMatching());
  ASSERT_NE(view, nullptr);
  view->Show(nullptr);
  frames.Step(2);
  // Without this the last check would also pass for a view that had never started its sound.
  ASSERT_TRUE(WaitingSoundPlays());
  view->node().Destroy();
  frames.Step(2);
  EXPECT_FALSE(WaitingSoundPlays());
}

TEST_F(MatchViewsTest, RejoinViewIsStackedAndOffersOkOnlyAfterItsTimeOutAndOnce) {
  auto* view = static_cast<OchimodoriView*>(MenuPopup::ShowOchimodori());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(MenuPopup::Instance()->goStack.size(), 1u);
  int finished = 0;
  view->Show(10, [&] { ++finished; });
  // The time-out is 10 s: 9.8 s falls just short of it, and the later 0.4 s brings the total to
  // 10.2 s, just past it.
  frames.StepSeconds(9.8f);
  EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/OchimodoriView/btn_ok"));
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/OchimodoriView/text_desc"), OchimodoriView::kRejoining);
  frames.StepSeconds(0.4f);
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/OchimodoriView/text_desc"), OchimodoriView::kFailed);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/OchimodoriView/btn_ok"));
  view->OnOK();
  EXPECT_EQ(finished, 1);
}

}  // namespace
