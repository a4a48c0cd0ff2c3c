// The title's account buttons against the reference server: clearing the
// account of this device, and the transfer entrance's answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "api/Client.h"
#include "app/AppScreens.h"
#include "app/Main.h"
#include "app/MenuPanelRegistry.h"
#include "app/MenuSceneBuilder.h"
#include "app/TitleScene.h"
#include "app/title/Title.h"
#include "data/GameData.h"
#include "engine/scene/SceneManager.h"
#include "home/HomeScreens.h"
#include "platform/LineLogin.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "services/Option.h"
#include "services/audio/AudioManager.h"
#include "services/desktop/DesktopOverlays.h"
#include "social/SocialScreens.h"
#include "support/ScreenTest.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"
#include "ui/PopupRegistry.h"

namespace {
namespace fs = std::filesystem;

constexpr const char* kGroup = "Canvas/Panels/Title/title_btn_group";

class TitleAccountTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    support::ScreenTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    auto login = std::make_unique<platform::ScriptedLineLogin>();
    // Kept to script answers after ownership has moved to platform::LineLogin; it is valid until
    // TearDown installs another login.
    line = login.get();
    platform::LineLogin::Install(std::move(login));
    DesktopOverlays::Ensure();
    engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
    engine::SceneManager::CreateRoot("Main").AddComponent<Main>();
    // The shared popup registry outlives the test, so its former content is kept here and put back
    // in TearDown.
    saved_ = PopupRegistry::Shared();
    // The popups of the title's chain; the tab panels stay as they were
    // (the title needs no Home tab).
    const MenuPanelRegistry panels = MenuPanelRegistry::Shared();
    RegisterAppScreens();
    RegisterSocialScreens();
    RegisterHomeScreens();
    MenuPanelRegistry::Shared() = panels;
    scene = &canvas.AddChild("Menu").AddComponent<TitleScene>();
    BuildMenuScene(canvas, *scene);
    PopupLayer::Build(canvas);
    // A tap on the title does nothing while this is false. It is static and would carry over to
    // other tests, hence the reset in TearDown.
    Main::canLogin = true;
    scene->ShowTitle(false);
    frames.Step(2);
  }
  void TearDown() override {
    PopupRegistry::Shared() = saved_;
    Main::canLogin = false;
    // Leaves a fresh login without scripted answers in place; the line pointer must not be used
    // after this.
    platform::LineLogin::Install(std::make_unique<platform::ScriptedLineLogin>());
    support::ScreenTest::TearDown();
  }

  // Both confirmations ticked and answered yes.
  void ConfirmClear() {
    ASSERT_TRUE(ui.Tap(std::string(kGroup) + "/btnAccountClear"));
    ui.Step();
    ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogAccountClear/toggleCheck"));
    ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogAccountClear/btnOK"));
    ui.Step();
    ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogAccountClearConfirm/toggleCheck"));
    // Returns right after the last tap without waiting for an outcome, because the callers expect
    // different ones: the completion dialog, a network error or a local error.
    ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogAccountClearConfirm/btnOK"));
  }

  TitleScene* scene = nullptr;
  platform::ScriptedLineLogin* line = nullptr;

 private:
  PopupRegistry saved_;
};

TEST_F(TitleAccountTest, AClearedAccountLeavesAFirstStart) {
  const fs::path data = platform::Paths::Current().DataDir();
  fs::create_directories(data / "AssetBundle");
  // A file inside the folder makes sure that the clearing removes a folder with content, not just
  // an empty one.
  std::ofstream(data / "AssetBundle" / "0123abcd") << "x";
  Option& option = Option::Instance();
  // The three values all differ from the first start's 0.8, true and false, so the checks after
  // the restart cannot pass by leaving them alone.
  option.bgmVolume = 0.3f;
  option.vibe_active = false;
  option.autopass_acitve = true;
  ASSERT_TRUE(option.Save());
  ASSERT_TRUE(ui.IsActive(std::string(kGroup) + "/btnAccountClear"));
  ConfirmClear();
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogAccountClearComp"); }));
  EXPECT_EQ(api.Count("clearAccount"), 1);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogAccountClearComp/btnClose"));
  ui.Step(2);
  EXPECT_FALSE(fs::exists(data / "AssetBundle"));
  // Only regular files directly in the data directory count; other subdirectories may remain.
  for (const auto& e : fs::directory_iterator(data))
    EXPECT_FALSE(e.is_regular_file()) << e.path() << " stayed";
  EXPECT_FALSE(ui.IsActive(std::string(kGroup) + "/goUserId"));
  EXPECT_FALSE(ui.IsActive(std::string(kGroup) + "/btnAccountClear"));
  EXPECT_FALSE(platform::Settings::Shared().HasKey("bgmvolume"));
  EXPECT_FALSE(platform::Settings::Shared().HasKey("viveactive"));
  // After a restart the options are the first start's.
  Option::ResetInstance();
  EXPECT_FLOAT_EQ(Option::Instance().bgmVolume, 0.8f);
  EXPECT_TRUE(Option::Instance().vibe_active);
  EXPECT_FALSE(Option::Instance().autopass_acitve);
  // The next tap starts with a new device key.
  ASSERT_TRUE(ui.Tap(std::string(kGroup) + "/btnTouch"));
  // The count rises to 1 only if the device no longer holds a key, as a returning player would go
  // straight to the login.
  EXPECT_TRUE(ui.StepUntil([&] { return api.Count("createDeviceKey") == 1; }));
}

TEST_F(TitleAccountTest, AServerFailureDeletesNothing) {
  // A copy, not a reference, so that a wrongly cleared id would show as a difference.
  const std::string userId = GameData::Instance().encryptUserId;
  // The request does reach the server here and is answered with HTTP 500, unlike the next test,
  // where nothing is sent.
  api.Fault("clearAccount", "http500");
  ConfirmClear();
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogNetError"); }));
  EXPECT_EQ(GameData::Instance().encryptUserId, userId);
  EXPECT_TRUE(GameData::Instance().checkDeviceKey());
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/DialogAccountClearComp"), nullptr);
}

TEST_F(TitleAccountTest, AClearingThatCannotBeSentShowsItsLocalErrorAndDeletesNothing) {
  const std::string userId = GameData::Instance().encryptUserId;
  const fs::path data = platform::Paths::Current().DataDir();
  // A plain file in the data directory is just what a successful clearing removes, so it serves as
  // the witness that none took place.
  std::ofstream(data / "mstIdolCardList") << "x";
  // The request queue is gone: nothing can be sent.
  client().queueAPI.reset();
  ConfirmClear();
  ui.Step(2);
  // The queue is put back before the first assertion, so that a fatal failure cannot leave the
  // client without one for the teardown.
  client().queueAPI.emplace();
  ASSERT_TRUE(ui.IsActive("Canvas/MenuPopup/DialogOK"));
  EXPECT_NE(ui.TextOf("Canvas/MenuPopup/DialogOK/text_body").find("エラーコード：-1016"),
            std::string::npos)
      << ui.TextOf("Canvas/MenuPopup/DialogOK/text_body");
  // The error has to arise on the device: the server must not have seen any request.
  EXPECT_EQ(api.Count("clearAccount"), 0);
  EXPECT_EQ(GameData::Instance().encryptUserId, userId);
  EXPECT_TRUE(fs::exists(data / "mstIdolCardList"));
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/DialogAccountClearComp"), nullptr);
}

TEST_F(TitleAccountTest, AFailedLineTransferGivesTheTitleItsButtonsBack) {
  ASSERT_TRUE(ui.Tap(std::string(kGroup) + "/btnAccountTrans"));
  ui.Step();
  // Opening the transfer entrance hides the title's buttons, which is what makes their return at
  // the end meaningful.
  EXPECT_FALSE(ui.IsActive(kGroup));
  // Scripted before the tap that asks for it. The LINE login itself succeeds; it is the transfer
  // with this unknown account that fails, which brings up the network error dialog.
  line->AnswerLogin({platform::LineLogin::LoginResult::Kind::Success, "unknown", ""});
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/AccountTransferEntrance/goTransferLine/btn"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogNetError"); }));
  // The buttons are back as soon as the dialog shows, without it having to be closed first.
  EXPECT_TRUE(ui.IsActive(kGroup));
}

}  // namespace
