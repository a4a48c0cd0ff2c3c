/*
 * Runs one rewarded-video request at a time over two ad networks. ShowRewardedAd picks the order
 * from adType, then either shows the first network's ad at once or raises forcePlayAdVideo, which
 * makes Update wait for the second. Network callbacks leave their outcome in adsResult, and Update
 * hands it to the caller on a frame while adsState still names a network. Start sets both networks
 * up once, and a finished show loads that network's next video.
 */
#include "services/ads/AdsManager.h"

#include <utility>

#include "data/GameData.h"
#include "data/model/userData.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Time.h"
#include "foundation/ConstDefine.h"
#include "platform/Reachability.h"
#include "services/IndicatorService.h"
#include "services/audio/AudioManager.h"

namespace {

platform::AdMob& FirstNetwork() {
  return platform::AdMob::Shared();
}
platform::CorviAds& SecondNetwork() {
  return platform::CorviAds::Shared();
}

}  // namespace

void AdsManager::CancelButtonInteractable(bool interactable) {
  if (IndicatorService* indicator = IndicatorService::Instance())
    indicator->CancelButtonInteractable(interactable);
}

void AdsManager::HideIndicator() {
  if (IndicatorService* indicator = IndicatorService::Instance()) indicator->Hide();
}

void AdsManager::Start() {
  adsType = adstype_none;
  adsState = adsstate_none;
  adsResult = AdsResult::None;
  if (initialized) return;
  initialized = true;
  InitializeAdMob();
  InitializeCorviAds();
}

void AdsManager::OnDestroy() {
  // The second network was given this object as its listener, so it must drop the pointer before
  // the object goes.
  SecondNetwork().Forget(this);
}

// --- first network

void AdsManager::InitializeAdMob() {
  isFinished = false;
  stateAdMob = state_admob_none;
  FirstNetwork().SetiOSAppPauseOnBackground(true);
  FirstNetwork().Initialize([] {});
  RequestRewardBasedVideo();
}

void AdsManager::RequestRewardBasedVideo() {
  if (!platform::Reachability::Shared().IsReachable()) {
    stateAdMob = state_admob_failed;
    return;
  }
  // The load may end after this object is gone, so the callback checks the Ref before it touches a
  // member.
  engine::Ref<AdsManager> self(this);
  FirstNetwork().LoadRewardedAd(
      ConstDefine::ADMOB_UNITID(),
      [self](std::shared_ptr<platform::RewardedAd> ad, const std::string* error) {
        if (AdsManager* m = self.get()) m->OnAdLoaded(std::move(ad), error);
      });
  stateAdMob = state_admob_loading;
}

void AdsManager::OnAdLoaded(std::shared_ptr<platform::RewardedAd> ad, const std::string* error) {
  if (error) return FailedAdMob();
  if (!ad) {
    stateAdMob = state_admob_failed;
    if (isShowing) FailedAdMob();
    return;
  }
  // An ad that arrives after a cancel is kept for the next request; the
  // indicator belongs to whoever shows it now.
  if (rewardedAd && rewardedAd != ad) rewardedAd->Destroy();
  rewardedAd = std::move(ad);
  engine::Ref<AdsManager> self(this);
  rewardedAd->OnAdPaid = [self] {
    if (AdsManager* m = self.get()) {
      m->adsResult = AdsResult::Finished;
      m->isFinished = true;
      m->stateAdMob = state_admob_finish;
    }
  };
  rewardedAd->OnAdImpressionRecorded = [] {};
  rewardedAd->OnAdClicked = [] {};
  rewardedAd->OnAdFullScreenContentOpened = [self] {
    if (AdsManager* m = self.get()) {
      m->CancelButtonInteractable(false);
      m->forcePlayAdVideo = false;
    }
  };
  rewardedAd->OnAdFullScreenContentClosed = [self] {
    if (AdsManager* m = self.get()) {
      m->adsResult = AdsResult::Finished;
      m->stateAdMob = state_admob_finish;
      m->isFinished = false;
      // A rewarded ad can be shown once, so closing it fetches the next.
      m->RequestRewardBasedVideo();
    }
  };
  rewardedAd->OnAdFullScreenContentFailed = [self](const std::string&) {
    if (AdsManager* m = self.get()) m->FailedAdMob();
  };
}

// What a failure means depends on the order. Where the first network is the only or the last one,
// the request fails; where it comes first, adsState moves to the second and Update starts waiting.
// With no request open, just stateAdMob changes.
void AdsManager::FailedAdMob() {
  switch (adsType) {
    case adstype_admob_only:
    case adstype_corviads_admob:
      adsResult = AdsResult::Failed;
      break;
    case adstype_admob_corviads:
      adsState = adsstate_corviads;
      forcePlayAdVideo = true;
      break;
    default:
      break;
  }
  stateAdMob = state_admob_none;
}

bool AdsManager::IsReady_AdMob() const {
  return rewardedAd && rewardedAd->CanShowAd();
}

void AdsManager::ShowRewarded_AdMob() {
  if (adsState != adsstate_adomb) return;
  isFinished = false;
  // The first network is not waited for: an ad that is not ready counts as a failure at once.
  if (!IsReady_AdMob()) return FailedAdMob();
  stateAdMob = state_admob_loaded;
  CancelButtonInteractable(false);
  forcePlayAdVideo = false;
  engine::Ref<AdsManager> self(this);
  rewardedAd->Show([self] {
    if (AdsManager* m = self.get()) {
      m->forcePlayAdVideo = false;
      m->stateAdMob = state_admob_showing;
    }
  });
}

void AdsManager::DestroyAd() {
  if (rewardedAd) rewardedAd->Destroy();
  rewardedAd.reset();
}

// --- second network

void AdsManager::InitializeCorviAds() {
  if (SecondNetwork().isInitialized()) return;
  SecondNetwork().Initialize(ConstDefine::CORVI_ADS_GAMEID(), false, this);
}

void AdsManager::OnInitializationComplete() {
  SecondNetwork().SetMetaData("privacy", "mode", "none");
  AdLoad();
}

void AdsManager::OnInitializationFailed(const std::string&) {}

// isLoaded_ is cleared first, so IsReady_CorviAds stays false until OnAdsAdLoaded reports the new
// video.
void AdsManager::AdLoad() {
  isLoaded_ = false;
  SecondNetwork().Load(adsPlacement, this);
}

void AdsManager::OnAdsAdLoaded(const std::string&) {
  isLoaded_ = true;
}
// A failed load leaves isLoaded_ false, so a waiting request runs into its timeout.
void AdsManager::OnAdsFailedToLoad(const std::string&, const std::string&) {}
void AdsManager::OnAdsShowStart(const std::string&) {}
void AdsManager::OnAdsShowClick(const std::string&) {}

void AdsManager::OnAdsShowComplete(const std::string&, platform::CorviAds::CompletionState state) {
  using State = platform::CorviAds::CompletionState;
  // Any state other than SKIPPED or COMPLETED counts as Failed.
  adsResult = state == State::SKIPPED     ? AdsResult::Skipped
              : state == State::COMPLETED ? AdsResult::Finished
                                          : AdsResult::Failed;
  AdLoad();
}

void AdsManager::OnAdsShowFailure(const std::string&, const std::string&) {
  adsResult = AdsResult::Failed;
  AdLoad();
}

bool AdsManager::IsReady_CorviAds() const {
  return SecondNetwork().isInitialized() && isLoaded_;
}

bool AdsManager::IsReady() const {
  return adsState == adsstate_corviads && IsReady_CorviAds();
}

void AdsManager::ShowRewarded_CorviAds() {
  if (!isCancel && adsState == adsstate_corviads) SecondNetwork().Show(adsPlacement, this);
  HideIndicator();
}

// --- a request

void AdsManager::InitState() {
  adsType = adstype_none;
  adsState = adsstate_none;
  adsResult = AdsResult::None;
}

void AdsManager::ShowRewardedAd(float wait, ResultAds onResult) {
  // A request made while another runs is dropped, and its callback is not called.
  if (isShowing) return;
  forcePlayAdVideo = false;
  isShowing = true;
  stoppedBGM_.reset();
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->StopSE();
    // Read before StopBGM, so the note does not depend on what that call does to currentBGM.
    stoppedBGM_ = audio->currentBGM;
    audio->StopBGM();
  }
  errMsg = "";
  // A result that came in after the last request ended would otherwise be delivered as this one's.
  InitState();
  // Without user data the type is 0, which matches no case and leaves adstype_none.
  const int adType = GameData::Instance()._userData ? GameData::Instance()._userData->adType : 0;
  switch (adType) {
    case 1:
      adsType = adstype_admob_only;
      adsState = adsstate_adomb;
      break;
    case 2:
      adsType = adstype_corviads_only;
      adsState = adsstate_corviads;
      break;
    case 3:
      adsType = adstype_admob_corviads;
      adsState = adsstate_adomb;
      break;
    case 4:
      adsType = adstype_corviads_admob;
      adsState = adsstate_corviads;
      break;
    default:
      break;
  }
  resultAds = std::move(onResult);
  // Counted down in Update only while the second network is awaited, so with type 3 it starts
  // after the first has failed.
  timeOut = wait;
  isCancel = false;
  engine::Ref<AdsManager> self(this);
  if (IndicatorService* indicator = IndicatorService::Instance()) {
    indicator->ShowWithCancel(0, [self] {
      if (AdsManager* m = self.get()) m->Cancel();
    });
  }
  if (adsType == adstype_none) return;  // open until the player cancels
  if (adsType == adstype_corviads_only || adsType == adstype_corviads_admob) {
    forcePlayAdVideo = true;
  } else {
    ShowRewarded_AdMob();
  }
}

// Ends the request without calling its callback: with adsState at none Update reports nothing, and
// with isShowing false a new request may begin.
void AdsManager::Cancel() {
  adsState = adsstate_none;
  forcePlayAdVideo = false;
  isShowing = false;
  isCancel = true;
  RequestRewardBasedVideo();
  // The music the request stopped comes back.
  if (AudioManager* audio = AudioManager::Instance(); audio && stoppedBGM_)
    audio->PlayBGM(stoppedBGM_, true);
  stoppedBGM_.reset();
}

void AdsManager::ShowRewarded_Quick(const std::string& msg, std::function<void()> onOk) {
  HideIndicator();
  if (IndicatorService* dialogs = IndicatorService::Instance())
    dialogs->ShowDialogOK("", msg, std::move(onOk));
}

void AdsManager::Update() {
  const float dt = engine::Time::deltaTime();
  FirstNetwork().Step(dt);
  SecondNetwork().Step(dt);

  if (forcePlayAdVideo) {
    if (adsState != adsstate_corviads) {
      CancelButtonInteractable(false);
      forcePlayAdVideo = false;
      adsResult = AdsResult::Failed;
    } else if (IsReady_CorviAds()) {
      CancelButtonInteractable(false);
      forcePlayAdVideo = false;
      ShowRewarded_CorviAds();
    } else {
      // A wait of 3 with frames of 0.5 ends on the sixth frame without a ready video.
      timeOut -= dt;
      if (timeOut <= 0) {
        forcePlayAdVideo = false;
        timeOut = 0;
        if (adsType == adstype_corviads_only || adsType == adstype_admob_corviads) {
          adsResult = AdsResult::Failed;
        } else if (adsType == adstype_corviads_admob) {
          // Must come before the call, which returns at once unless adsState is adsstate_adomb. If
          // no ad is ready there, the Failed it sets is delivered further down in this same
          // Update.
          adsState = adsstate_adomb;
          ShowRewarded_AdMob();
        }
      }
    }
  }
  if (adsResult != AdsResult::None && adsState != adsstate_none) {
    HideIndicator();
    // Copied and cleared before the call, because the callback may start a new request, which
    // needs isShowing false and overwrites resultAds.
    AdsResult result = adsResult;
    ResultAds callback = resultAds;
    adsType = adstype_none;
    adsState = adsstate_none;
    adsResult = AdsResult::None;
    isShowing = false;
    stoppedBGM_.reset();
    if (callback) callback(result);
  }
}
