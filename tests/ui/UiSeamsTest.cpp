// The seams the UI floor serves to the core: the API pipeline's error dialog
// and the match link's popups and indicator.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ui/MenuPopupErrorDialogs.h"
#include "ui/PopupFixture.h"
#include "ui/UiMatchLinkScreens.h"

namespace {

// The app frame's part of the match link's screens, left empty here.
class AppLinkScreens : public UiMatchLinkScreens {
 public:
  // These overrides do nothing, so the dialog, popup and indicator calls in the tests run
  // UiMatchLinkScreens' own code. The callbacks given to ShowMatchingView and ShowOchimodoriView
  // are dropped and never called.
  void ShowMatchingView(std::function<void()>) override {}
  void SetMatchingEntry(int, int) override {}
  void MatchingComplete() override {}
  void DestroyMatchingView() override {}
  void ShowOchimodoriView(float, std::function<void()>) override {}
  void ForgetViews() override {}
  void OpenCurtain() override {}
  void LoadDaifugo() override {}
  void LoadMenu() override {}
  void OnMatchScreenError() override {}
  void LoadOchimodoriAssetVersions() override {}
  void StopBgm() override {}
  void StopSe() override {}
  void PlaySe(const std::string&) override {}
  void PlayErrorSe() override {}
  void SetCanLogin(bool) override {}
  mallowfen::daifugo::MatchUserData MatchUser() override { return {}; }
};

class UiSeamsTest : public PopupFixture {};

TEST_F(UiSeamsTest, MatchLinkDialogsGoOnTheStackAndItClosesThePopupsAndTheIndicator) {
  AppLinkScreens screens;
  int ok = 0;
  screens.ShowDialogOK("", "マッチングに失敗しました。", [&] { ++ok; });
  ui.Step();
  EXPECT_TRUE(ui.IsActive("Canvas/MenuPopup/DialogOK"));
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogOK/btnOK"));
  EXPECT_EQ(ok, 1);

  // Two dialogs are open at once, so CloseAllPopups has more than the top one to clear before
  // goStack can be empty. Neither has a callback to count.
  MenuPopup::ShowDialogOK("", "a", nullptr, false);
  MenuPopup::ShowDialogOK("", "b", nullptr, false);
  Indicator::Show(0);
  ui.Step();
  ASSERT_TRUE(ui.IsActive("Canvas/Indicator/indicator"));
  screens.CloseAllPopups();
  screens.HideIndicator();
  ui.Step();
  EXPECT_TRUE(manager->goStack.empty());
  EXPECT_FALSE(ui.IsActive("Canvas/Indicator/mask"));
}

TEST_F(UiSeamsTest, ThePipelinesErrorDialogReachesTheLoadedManagerAndReportsItsClose) {
  MenuPopupErrorDialogs dialogs;
  int closed = 0;
  dialogs.ShowAPIErrorDialog(
      ClientBase::WWW_TIMEOUT, nullptr, [&] { ++closed; }, false);
  // The dialog is tapped only after a frame, and its close runs the callback once.
  ui.Step();
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogNetError/buttonClose"));
  EXPECT_EQ(closed, 1);

  // DialogNetError lived under this canvas, so the popup UI goes with it. The second call must get
  // by without that UI, and its callback must not run: closed stays at 1 instead of reaching 2.
  canvas->DestroyImmediate();
  dialogs.ShowAPIErrorDialog(
      ClientBase::WWW_TIMEOUT, nullptr, [&] { ++closed; }, false);
  ui.Step();
  EXPECT_EQ(closed, 1);
}

}  // namespace
