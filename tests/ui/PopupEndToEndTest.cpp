// The popups against the reference server, through the game's real Client:
// the keep-alive's account wipe reaching the error dialog, the review answer,
// maintenance and new terms from a failed reply.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/ApiErrorDialogService.h"
#include "api/Client.h"
#include "data/GameData.h"
#include "foundation/Utility.h"
#include "platform/RecordingUrlOpener.h"
#include "platform/StorePage.h"
#include "platform/UrlOpener.h"
#include "services/audio/AudioManager.h"
#include "services/review/ReviewManager.h"
#include "support/RecordingUiAppService.h"
#include "support/ScreenTest.h"
#include "ui/MenuPopup.h"
#include "ui/MenuPopupErrorDialogs.h"
#include "ui/PopupLayer.h"
#include "ui/UiAppService.h"

namespace {

constexpr const char* kAppId = "jp.velt36.daifugo";

class PopupEndToEnd : public support::ScreenTest {
 protected:
  void SetUp() override {
    support::ScreenTest::SetUp();
    // When the base setup skips or fails, the test body does not run but TearDown still does, so
    // TearDown relies on nothing that is set below this line.
    if (IsSkipped() || HasFatalFailure()) return;
    auto opener = std::make_unique<platform::RecordingUrlOpener>();
    // Borrowed: Install takes ownership of the opener, so the pointer is good only until another
    // opener is installed in TearDown.
    urls = opener.get();
    platform::UrlOpener::Install(std::move(opener));
    UiAppService::Register(&appService);
    ApiErrorDialogService::Register(&errorDialogs);
    engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
    review = &engine::SceneManager::CreateRoot("ReviewManager").AddComponent<ReviewManager>();
    mallowfen::Utility::SetApplicationIdentifier(kAppId);
    platform::StorePage::Install(std::make_unique<platform::StorePage>());
    // menuPopup is a reference to the component in the scene, so its address stays valid after the
    // temporary layer is gone.
    manager = &PopupLayer::Build(canvas).menuPopup;
  }
  void TearDown() override {
    // Both services are registered by the address of fixture members, so they are unregistered
    // before the fixture is destroyed.
    ApiErrorDialogService::Register(nullptr);
    UiAppService::Register(nullptr);
    platform::UrlOpener::Install(std::make_unique<platform::RecordingUrlOpener>());
    support::ScreenTest::TearDown();
  }

  // Answers the review question with `ok` and waits for the reply.
  void AnswerReview(bool ok) {
    // Returns right after the tap, so a caller that needs the reply keeps stepping until it sees
    // its effect. A failed ASSERT here leaves only this helper, not the calling test.
    MenuPopup::ShowReviwe();
    ui.Step();
    ASSERT_TRUE(ui.Tap(ok ? "Canvas/MenuPopup/DialogReview/btnOK"
                          : "Canvas/MenuPopup/DialogReview/btnCancel"));
  }

  platform::RecordingUrlOpener* urls = nullptr;
  RecordingUiAppService appService;
  MenuPopupErrorDialogs errorDialogs;
  ReviewManager* review = nullptr;
  MenuPopup* manager = nullptr;
};

TEST_F(PopupEndToEnd, AKeepAliveThatWipesTheAccountShowsTheErrorDialogAndReturnsToTheTitle) {
  ASSERT_NE(GameData::Instance().encryptUserId, "-");
  // The reply is prepared before the timer is shortened, so the first keep-alive already receives
  // it.
  api.Reply("timeProc", R"({"resultType":1,"resultCode":302,"nextSceneType":3})");
  client().timeprocWait = 0.5f;  // the keep-alive is due half a second from now
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogNetError"); }));
  EXPECT_EQ(api.Count("timeProc"), 1);
  EXPECT_EQ(GameData::Instance().encryptUserId, "-") << "the account is wiped";
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogNetError/msg"), "通信中にエラーが発生しました");
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogNetError/buttonClose"));
  EXPECT_EQ(appService.loadMenuScenes, std::vector<int>{TitleSceneIds::TITLE});
}

TEST_F(PopupEndToEnd, ReviewOkIsRecordedAndOpensTheStorePageOnce) {
  manager->isShowDispDialog = true;
  AnswerReview(true);
  // The tap alone must not release the flag. Its release marks the handled reply, which is why the
  // next line can wait on it.
  EXPECT_TRUE(manager->isShowDispDialog) << "until the reply";
  ASSERT_TRUE(ui.StepUntil([&] { return !manager->isShowDispDialog; }));
  EXPECT_EQ(api.Keys("registerReview"), R"("isReviewed":true)");
  // The store page goes through StorePage with the application id, not through the URL opener, so
  // the opener must stay empty.
  EXPECT_TRUE(urls->opened().empty());
  EXPECT_EQ(platform::StorePage::Shared().opened(), std::vector<std::string>{kAppId});
  EXPECT_EQ(review->requestCount(), 1);
  // Two checks in one wait: the steps give the busy indicator time to go away, and its mask must
  // not be left over the screen.
  ui.Step(120);
  EXPECT_FALSE(ui.IsActive("Canvas/Indicator/indicator"));
  EXPECT_FALSE(ui.IsActive("Canvas/Indicator/mask"));
}

TEST_F(PopupEndToEnd, ReviewLaterIsRecordedWithoutTheStorePage) {
  AnswerReview(false);
  ASSERT_TRUE(ui.StepUntil([&] { return api.Count("registerReview") == 1; }));
  // The count rises when the request arrives, so a few more steps let the reply be handled before
  // the store page is checked.
  ui.Step(5);
  EXPECT_EQ(api.Keys("registerReview"), R"("isReviewed":false)");
  EXPECT_TRUE(urls->opened().empty());
  EXPECT_TRUE(platform::StorePage::Shared().opened().empty());
}

TEST_F(PopupEndToEnd, AReplyWithResultCodeFiveOpensTheMaintenanceDialog) {
  api.Reply("registerReview", R"({"resultType":1,"resultCode":5})");
  AnswerReview(true);
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogMaintenance"); }));
  // Find returning null is stronger than an inactive node: the general error dialog was not even
  // created beside the maintenance one.
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/DialogNetError"), nullptr);
  EXPECT_TRUE(urls->opened().empty()) << "a failed reply opens no store page";
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogMaintenance/btnClose"));
  EXPECT_EQ(appService.loadMenuScenes, std::vector<int>{TitleSceneIds::TITLE});
}

TEST_F(PopupEndToEnd, NewTermsFromAFailedReplyAreRecordedBeforeTheTitle) {
  api.Reply("registerReview",
            R"({"resultType":1,"resultCode":102,"nextSceneType":3,"newContractVerId":9})");
  AnswerReview(true);
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogNetError"); }));
  // Checked while the dialog is still up, which shows that the new terms are stored when the reply
  // is handled and not when the player closes the dialog.
  EXPECT_EQ(GameData::Instance().newContractVerId, 9);
  EXPECT_TRUE(GameData::Instance().needDispKiyaku);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogNetError/buttonClose"));
  EXPECT_EQ(appService.loadMenuScenes, std::vector<int>{TitleSceneIds::TITLE});
}

class PopupEndToEndLoggedOut : public PopupEndToEnd {
 protected:
  // Set in the constructor because googletest runs it before SetUp, where the login would
  // otherwise take place.
  PopupEndToEndLoggedOut() { logIn = false; }
};

TEST_F(PopupEndToEndLoggedOut, ReviewSendsNothingAndClearsTheFlag) {
  manager->isShowDispDialog = true;
  AnswerReview(true);
  // No waiting here: without a request there is no reply to release the flag, so the answer itself
  // has to do it.
  EXPECT_FALSE(manager->isShowDispDialog);
  // Leaves time for a late request to show up before the count is compared with zero.
  ui.Step(90);
  EXPECT_EQ(api.Count("registerReview"), 0);
  EXPECT_FALSE(ui.IsActive("Canvas/Indicator/mask"));
  EXPECT_TRUE(urls->opened().empty());
  EXPECT_TRUE(platform::StorePage::Shared().opened().empty());
}

}  // namespace
