#include "platform/AdNetworks.h"

#include <utility>

#include "engine/scene/ServiceSlot.h"

namespace platform {

AdMob& AdMob::Shared() {
  return engine::ServiceSlot<AdMob>::Get([] { return std::make_unique<DesktopAdMob>(); });
}
void AdMob::Install(std::unique_ptr<AdMob> network) {
  engine::ServiceSlot<AdMob>::Install(std::move(network));
}

CorviAds& CorviAds::Shared() {
  return engine::ServiceSlot<CorviAds>::Get([] { return std::make_unique<DesktopCorviAds>(); });
}
void CorviAds::Install(std::unique_ptr<CorviAds> network) {
  engine::ServiceSlot<CorviAds>::Install(std::move(network));
}

// --- the placeholder video

DesktopAdVideo* DesktopAdVideo::Showing() {
  return engine::ServiceSlot<DesktopAdVideo>::Find();
}

DesktopAdVideo::~DesktopAdVideo() {
  // Covers a network that goes away in mid-video without End, which would leave the slot pointing
  // at a dead object.
  engine::ServiceSlot<DesktopAdVideo>::Withdraw(this);
}

void DesktopAdVideo::Begin(std::string network) {
  showing_ = true;
  closeRequested_ = false;
  remaining_ = kSeconds;
  elapsed_ = 0;
  network_ = std::move(network);
  engine::ServiceSlot<DesktopAdVideo>::Lend(this);
}

// Returns true when a close is due, and the caller then has to call End: once closeAt has passed,
// each further step would ask again. With closeAt 1.5 and steps of 0.5 s, the third call returns
// true with 1.5 s remaining. elapsed_ is not clamped, so a closeAt beyond the 3 s countdown works
// too.
bool DesktopAdVideo::Advance(float seconds, const AdScript& script) {
  if (!showing_) return false;
  elapsed_ += seconds;
  remaining_ -= seconds;
  if (remaining_ < 0) remaining_ = 0;
  if (script.closeAt && elapsed_ >= *script.closeAt) closeRequested_ = true;
  if (script.closeAtEnd && remaining_ <= 0) closeRequested_ = true;
  bool closed = closeRequested_;
  closeRequested_ = false;
  return closed;
}

void DesktopAdVideo::End() {
  showing_ = false;
  closeRequested_ = false;
  engine::ServiceSlot<DesktopAdVideo>::Withdraw(this);
}

// --- first network

class DesktopAdMob::Ad : public RewardedAd {
 public:
  explicit Ad(DesktopAdMob& owner) : owner_(&owner) {}
  bool CanShowAd() const override { return owner_ && !used_ && !destroyed_; }
  void Show(std::function<void()> onReward) override {
    if (!CanShowAd()) return;
    // Set before the script is consulted, so an ad that fails to show is used up as well and a new
    // load is needed.
    used_ = true;
    onReward_ = std::move(onReward);
    // The network shares ownership while the video runs, so the caller may let go of its own
    // pointer.
    owner_->shown_ = self_.lock();
    owner_->paid_ = false;
    if (owner_->script.showFails) {
      owner_->shown_.reset();
      if (OnAdFullScreenContentFailed) OnAdFullScreenContentFailed("the ad could not be shown");
      return;
    }
    owner_->Begin("AdMob");
    if (OnAdFullScreenContentOpened) OnAdFullScreenContentOpened();
    if (OnAdImpressionRecorded) OnAdImpressionRecorded();
  }
  void Destroy() override { destroyed_ = true; }

  std::weak_ptr<Ad> self_;
  std::function<void()> onReward_;

 private:
  DesktopAdMob* owner_;
  bool used_ = false;
  bool destroyed_ = false;
};

void DesktopAdMob::Initialize(std::function<void()> done) {
  initDone_ = std::move(done);
}

void DesktopAdMob::LoadRewardedAd(const std::string&, OnLoaded onLoaded) {
  // There is room for one pending load; a second request replaces the first, whose callback then
  // never runs.
  ++loads;
  load_ = PendingLoad{std::move(onLoaded), script.readyAfter};
}

void DesktopAdMob::Step(float seconds) {
  if (initDone_) {
    // Moved out and cleared first, so the callback may call Initialize again without its new
    // request being wiped.
    auto done = std::move(initDone_);
    initDone_ = nullptr;
    done();
  }
  if (load_) {
    load_->wait -= seconds;
    // Even a readyAfter of 0 is answered here in Step, never inside LoadRewardedAd.
    if (load_->wait <= 0) {
      PendingLoad load = std::move(*load_);
      // Emptied before the answer, so a callback that asks for the next load keeps that request.
      load_.reset();
      if (script.fill == AdScript::Fill::Fill) {
        auto ad = std::make_shared<Ad>(*this);
        // A weak pointer, because an ad owning itself would never be freed.
        ad->self_ = ad;
        load.onLoaded(ad, nullptr);
      } else if (script.fill == AdScript::Fill::NoFill) {
        load.onLoaded(nullptr, nullptr);
      } else {
        const std::string error = "the ad failed to load";
        load.onLoaded(nullptr, &error);
      }
    }
  }
  if (!shown_ || !showing()) return;
  // This copy keeps the ad and its callbacks alive after shown_ is reset below.
  std::shared_ptr<Ad> ad = shown_;
  bool closed = Advance(seconds, script);
  // The reward is paid when the video has run to its end (or, scripted,
  // as soon as it starts).
  if (!paid_ && (ended() || script.paidBeforeClose)) {
    paid_ = true;
    if (ad->onReward_) ad->onReward_();
    if (ad->OnAdPaid) ad->OnAdPaid();
  }
  if (closed) {
    End();
    shown_.reset();
    if (ad->OnAdFullScreenContentClosed) ad->OnAdFullScreenContentClosed();
  }
}

// --- second network

void DesktopCorviAds::Initialize(const std::string& id, bool, InitializationListener* listener) {
  gameId = id;
  initListener_ = listener;
  initDue_ = true;
}

void DesktopCorviAds::SetMetaData(const std::string& name, const std::string& key,
                                  const std::string& value) {
  metaName = name;
  metaKey = key;
  metaValue = value;
}

void DesktopCorviAds::Load(const std::string& placementId, LoadListener* listener) {
  ++loads;
  placement_ = placementId;
  loadListener_ = listener;
  // A new load discards an ad that was ready, even for the same placement.
  loaded_ = false;
  loadWait_ = script.readyAfter;
}

void DesktopCorviAds::Show(const std::string& placementId, ShowListener* listener) {
  showListener_ = listener;
  // Only the placement loaded last can be shown. The failure is reported by the next Step, not
  // from inside this call.
  if (script.showFails || !loaded_ || placementId != placement_) {
    showFailDue_ = true;
    return;
  }
  loaded_ = false;
  Begin("CorviAds");
  if (listener) listener->OnAdsShowStart(placementId);
}

// Compares plain addresses, so pass the pointer to the listener base that was registered. An
// object with several listener bases has a different address for each and needs a call for each.
void DesktopCorviAds::Forget(const void* listener) {
  if (initListener_ == listener) initListener_ = nullptr;
  if (loadListener_ == listener) loadListener_ = nullptr;
  if (showListener_ == listener) showListener_ = nullptr;
}

void DesktopCorviAds::Step(float seconds) {
  if (initDue_) {
    initDue_ = false;
    // Set before the callback, so the listener already sees isInitialized() as true.
    initialized_ = true;
    if (initListener_) initListener_->OnInitializationComplete();
  }
  if (loadWait_) {
    *loadWait_ -= seconds;
    if (*loadWait_ <= 0) {
      loadWait_.reset();
      if (script.fill == AdScript::Fill::Fill) {
        // Set before the listener is told, so it may call Show straight from the callback.
        loaded_ = true;
        // NoFill and LoadError are not told apart here: both reach the listener as a failed load.
        if (loadListener_) loadListener_->OnAdsAdLoaded(placement_);
      } else if (loadListener_) {
        loadListener_->OnAdsFailedToLoad(placement_, "no ad to show");
      }
    }
  }
  if (showFailDue_) {
    showFailDue_ = false;
    if (showListener_) showListener_->OnAdsShowFailure(placement_, "the video could not be shown");
  }
  if (!showing()) return;
  bool closed = Advance(seconds, script);
  if (closed) {
    // Read before End, which makes ended() false. Closed after 1 s of the 3 gives SKIPPED; at 3 s
    // or later, COMPLETED.
    CompletionState state = ended() ? CompletionState::COMPLETED : CompletionState::SKIPPED;
    End();
    if (showListener_) showListener_->OnAdsShowComplete(placement_, state);
  }
}

}  // namespace platform
