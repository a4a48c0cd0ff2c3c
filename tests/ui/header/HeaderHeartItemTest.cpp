// The header's heart button against the reference server: a heart item
// turned into hearts through the game's Client, and a failed exchange.
#include <gtest/gtest.h>

#include <string>

#include "data/GameData.h"
#include "data/model/userData.h"
#include "engine/scene/SceneManager.h"
#include "services/audio/AudioManager.h"
#include "support/RecordingTitleSceneService.h"
#include "support/ScreenTest.h"
#include "ui/PopupLayer.h"
#include "ui/TitleSceneService.h"
#include "ui/header/Common_header.h"

namespace {

// Runs the real header and popups against the reference server, while tab switches go to a
// recording service.
class HeaderHeartItem : public support::ScreenTest {
 protected:
  void SetUp() override {
    support::ScreenTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it is checked
    // here before anything below relies on the base's work.
    if (IsSkipped() || HasFatalFailure()) return;
    TitleSceneService::Register(&titleService);
    titleService.current = TitleSceneIds::HOME;
    engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
    header = &engine::Instantiate(Common_headerTemplate(), canvas);
    PopupLayer::Build(canvas);
    user = GameData::Instance()._userData;
    // The tests read and change this player throughout, so there is no point in going on without
    // one.
    ASSERT_NE(user, nullptr);
    header->Show(true, true);
    header->SetData(user);
  }
  void TearDown() override {
    // The registered service is a member of this fixture, so it is unregistered before the fixture
    // is destroyed.
    TitleSceneService::Register(nullptr);
    support::ScreenTest::TearDown();
  }

  // The player has spent hearts since the server's last word.
  void Confirm() {
    // One heart is below the full five, so with an item in hand the button leads to HEART_CONFIRM
    // rather than HEART_FULL.
    user->heart = 1;
    ASSERT_TRUE(ui.Tap("Canvas/Common_header/btnHeart"));
    ASSERT_TRUE(ui.IsActive("Canvas/MenuPopup/UseHeartItemConfirm/HEART_CONFIRM"));
    ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/UseHeartItemConfirm/HEART_CONFIRM/btnOK"));
  }

  RecordingTitleSceneService titleService;
  Common_header* header = nullptr;
  std::shared_ptr<userData> user;
};

TEST_F(HeaderHeartItem, AHeartItemFillsTheHeartsAndSaysSo) {
  // Kept as a plain number, since the player's data changes once the exchange succeeds.
  const int items = user->heartItemCnt;
  ASSERT_GT(items, 0);
  Confirm();
  // The reply arrives some frames later, so frames are stepped until the dialog appears.
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogOK"); }));
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOK/text_body"), "ハートを全回復しました。");
  EXPECT_EQ(api.Count("useHeartItem"), 1);
  // Read through GameData again, so the check holds whether the reply updates the player object or
  // replaces it.
  EXPECT_EQ(GameData::Instance()._userData->heartItemCnt, items - 1);
  EXPECT_GE(GameData::Instance()._userData->heart, userData::MAX_HEART_CNT);
  // Allows time for the busy indicator to go away after the dialog is up.
  ui.Step(90);
  EXPECT_FALSE(ui.IsActive("Canvas/Indicator/indicator"));
}

TEST_F(HeaderHeartItem, AFailedExchangeShowsTheErrorDialog) {
  // The fault has to be in place before Confirm sends the request.
  api.Fault("useHeartItem", "http500");
  Confirm();
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogNetError"); }));
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/DialogOK"), nullptr);
}

TEST_F(HeaderHeartItem, CancelSendsNothing) {
  user->heart = 0;
  ASSERT_TRUE(ui.Tap("Canvas/Common_header/btnHeart"));
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/UseHeartItemConfirm/HEART_CONFIRM/btnCancel"));
  // Frames pass before counting, so a request sent late would still be noticed.
  ui.Step(30);
  EXPECT_EQ(api.Count("useHeartItem"), 0);
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/UseHeartItemConfirm"), nullptr);
}

}  // namespace
