#pragma once

#include <functional>
#include <string>
#include <vector>

#include "match/GameSetup.h"

namespace mallowfen::daifugo {

// What the match-server connection needs above the match core: the matching
// and rejoin views, popups, the curtain and the busy indicator, scene loads
// through Main, the match screen's error stop, sounds, Main::canLogin and
// the player's data for a match set-up. Implemented by the application and
// registered with SocketClientListner; a recording form serves tests and the
// headless tool.
class MatchLinkScreens {
 public:
  virtual ~MatchLinkScreens() = default;

  // The matching view (MenuPopup::ShowMatching, MatchingView::Show) with its
  // cancel button bound to onCancel.
  virtual void ShowMatchingView(std::function<void()> onCancel) = 0;
  virtual void SetMatchingEntry(int count, int max) = 0;  // MatchingView::SetEntry
  virtual void MatchingComplete() = 0;                    // MatchingView::MachingComplete
  virtual void DestroyMatchingView() = 0;
  // The rejoin view (MenuPopup::ShowOchimodori, OchimodoriView::Show): after
  // timeoutSeconds it shows its failure text and an OK that runs onGiveUp.
  virtual void ShowOchimodoriView(float timeoutSeconds, std::function<void()> onGiveUp) = 0;
  // Forgets both views (they close with the scene).
  virtual void ForgetViews() = 0;

  virtual void OpenCurtain() = 0;     // SceneChanger::Open(true)
  virtual void CloseAllPopups() = 0;  // MenuPopup::CloseAll
  virtual void HideIndicator() = 0;   // Indicator::Hide
  // MenuPopup::ShowDialogOK(title, text, onOK, not topmost).
  virtual void ShowDialogOK(const std::string& title, const std::string& text,
                            std::function<void()> onOK) = 0;

  virtual void LoadDaifugo() = 0;         // Main::LoadDaifugo
  virtual void LoadMenu() = 0;            // Main::LoadMenu
  virtual void OnMatchScreenError() = 0;  // DaifugoScene::OnError, when a match screen exists
  // AssetBundleManager::LoadOchimodoriLocalAssetVerssionLoad.
  virtual void LoadOchimodoriAssetVersions() = 0;

  virtual void StopBgm() = 0;
  virtual void StopSe() = 0;
  virtual void PlaySe(const std::string& name) = 0;
  virtual void PlayErrorSe() = 0;

  virtual void SetCanLogin(bool canLogin) = 0;  // Main::canLogin
  // The player's data, stored options and master look-ups a set-up reads.
  virtual MatchUserData MatchUser() = 0;
};

}  // namespace mallowfen::daifugo
