#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Singleton.h"
#include "platform/AdNetworks.h"
#include "services/audio/AudioBgmInfo.h"

// Rewarded videos from two networks, in the order the server gives the
// player (`userData::adType`): the first network ("AdMob"), the second
// ("CorviAds"), or one falling back to the other. One request at a time;
// its result reaches the caller on a frame. Long-lived (one instance,
// `Instance()`); it steps both networks every frame.
class AdsManager : public engine::Singleton<AdsManager>,
                   public platform::CorviAds::InitializationListener,
                   public platform::CorviAds::LoadListener,
                   public platform::CorviAds::ShowListener {
 public:
  enum AdsType {
    adstype_none = 0,
    adstype_admob_only = 1,
    adstype_corviads_only = 2,
    adstype_admob_corviads = 3,
    adstype_corviads_admob = 4
  };
  enum AdsState { adsstate_none = 0, adsstate_adomb = 1, adsstate_corviads = 2 };
  enum class AdsResult : int { None = -1, Finished = 0, Skipped = 1, Failed = 2 };
  enum StateAdMob {
    state_admob_none = 0,
    state_admob_loading,
    state_admob_loaded,
    state_admob_showing,
    state_admob_stop,
    state_admob_finish,
    state_admob_failed
  };
  using ResultAds = std::function<void(AdsResult result)>;

  // Fields in the game's order.
  std::shared_ptr<platform::RewardedAd> rewardedAd;
  bool isFinished = false;
  StateAdMob stateAdMob = state_admob_none;
  AdsType adsType = adstype_none;
  AdsState adsState = adsstate_none;
  AdsResult adsResult = AdsResult::None;
  ResultAds resultAds;
  bool forcePlayAdVideo = false;
  float timeOut = 0;
  bool isShowing = false;
  bool isCancel = false;
  bool initialized = false;
  std::string errMsg;
  static constexpr const char* adsPlacement = "rewardedVideo";
  bool isLoaded() const { return isLoaded_; }

  // One request: the video of the player's first network, falling back
  // where the order allows; `timeOut` seconds of waiting for the second
  // network. Ignored while one runs.
  void ShowRewardedAd(float timeOut, ResultAds resultAds);
  // Hides the indicator and shows the OK dialog with `msg`; OK calls onOk.
  void ShowRewarded_Quick(const std::string& msg, std::function<void()> onOk);

  bool IsReady() const;
  bool IsReady_AdMob() const;
  bool IsReady_CorviAds() const;
  std::string GetPlacementState() const { return ""; }
  void InitState();
  void DestroyAd();
  void FailedAdMob();

  // The indicator's cancel button.
  void Cancel();

  // CorviAds listeners.
  void OnInitializationComplete() override;
  void OnInitializationFailed(const std::string& message) override;
  void OnAdsAdLoaded(const std::string& placementId) override;
  void OnAdsFailedToLoad(const std::string& placementId, const std::string& message) override;
  void OnAdsShowFailure(const std::string& placementId, const std::string& message) override;
  void OnAdsShowStart(const std::string& placementId) override;
  void OnAdsShowClick(const std::string& placementId) override;
  void OnAdsShowComplete(const std::string& placementId,
                         platform::CorviAds::CompletionState state) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void InitializeAdMob();
  void RequestRewardBasedVideo();
  void OnAdLoaded(std::shared_ptr<platform::RewardedAd> ad, const std::string* error);
  void ShowRewarded_AdMob();
  void InitializeCorviAds();
  void AdLoad();
  void ShowRewarded_CorviAds();
  void CancelButtonInteractable(bool interactable);
  void HideIndicator();

  bool isLoaded_ = false;
  AudioBgmInfoPtr stoppedBGM_;  // the tune the running request stopped
};
