#pragma once

#include <functional>
#include <string>

#include "engine/scene/Ref.h"
#include "ui/UiMatchLinkScreens.h"

class MatchingViewBase;
class OchimodoriViewBase;

// The screens the match-server connection drives, as the app frame serves
// them: popups and the indicator through the UI floor, the curtain through
// SceneChanger, scene loads and the login flag through Main, and the
// player's data for a match set-up from GameData, Option and master data.
// The matching and rejoin views are the popup manager's (MenuPopup::
// ShowMatching, ShowOchimodori), whose templates the match screen supplies;
// the loaded match scene is stopped through DaifugoSceneService.
class AppMatchLinkScreens : public UiMatchLinkScreens {
 public:
  void ShowMatchingView(std::function<void()> onCancel) override;
  void SetMatchingEntry(int count, int max) override;
  void MatchingComplete() override;
  void DestroyMatchingView() override;
  void ShowOchimodoriView(float timeoutSeconds, std::function<void()> onGiveUp) override;
  void ForgetViews() override;

  void OpenCurtain() override;
  void LoadDaifugo() override;
  void LoadMenu() override;
  void OnMatchScreenError() override;
  // The rejoin road skips the start-up update: the package store's index
  // comes from the stored version list and the cache folder.
  void LoadOchimodoriAssetVersions() override;

  void StopBgm() override;
  void StopSe() override;
  void PlaySe(const std::string& name) override;
  void PlayErrorSe() override;

  void SetCanLogin(bool canLogin) override;
  mallowfen::daifugo::MatchUserData MatchUser() override;

 private:
  engine::Ref<MatchingViewBase> matching_;
  engine::Ref<OchimodoriViewBase> ochimodori_;
};
