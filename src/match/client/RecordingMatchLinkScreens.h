#pragma once

#include <functional>
#include <string>
#include <vector>

#include "match/GameSetup.h"
#include "match/client/MatchLinkScreens.h"

namespace mallowfen::daifugo {

// Records every call as a line ("LoadDaifugo", "Dialog:<text>",
// "Entry:3/4" ...) and keeps the callbacks, so that a test or the headless
// tool can press the buttons.
class RecordingMatchLinkScreens : public MatchLinkScreens {
 public:
  std::vector<std::string> calls;
  std::function<void()> matchingCancel;
  std::function<void()> ochimodoriGiveUp;
  std::function<void()> dialogOK;
  bool canLogin = false;
  MatchUserData user;
  // Run on LoadDaifugo / LoadMenu (the headless tool starts its table there).
  std::function<void()> onLoadDaifugo;
  std::function<void()> onLoadMenu;

  bool Saw(const std::string& call) const;
  // Presses OK on the open dialog; false when none is open.
  bool PressDialogOK();

  void ShowMatchingView(std::function<void()> onCancel) override;
  void SetMatchingEntry(int count, int max) override;
  void MatchingComplete() override;
  void DestroyMatchingView() override;
  void ShowOchimodoriView(float timeoutSeconds, std::function<void()> onGiveUp) override;
  void ForgetViews() override;
  void OpenCurtain() override;
  void CloseAllPopups() override;
  void HideIndicator() override;
  void ShowDialogOK(const std::string& title, const std::string& text,
                    std::function<void()> onOK) override;
  void LoadDaifugo() override;
  void LoadMenu() override;
  void OnMatchScreenError() override;
  void LoadOchimodoriAssetVersions() override;
  void StopBgm() override;
  void StopSe() override;
  void PlaySe(const std::string& name) override;
  void PlayErrorSe() override;
  void SetCanLogin(bool value) override;
  MatchUserData MatchUser() override { return user; }
};

}  // namespace mallowfen::daifugo
