#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// The two rewarded-video networks the game shows ads from, each behind the
// calls the game makes of it. Both call back from their Step, on the main
// thread.

// --- the first network: a rewarded ad object per load

class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  virtual bool CanShowAd() const = 0;
  // Shows the ad; onReward runs when the reward is earned.
  virtual void Show(std::function<void()> onReward) = 0;
  virtual void Destroy() = 0;

  // The ad's events.
  std::function<void()> OnAdPaid;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void()> OnAdClicked;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const std::string& error)> OnAdFullScreenContentFailed;
};

class AdMob {
 public:
  // A load's answer: an ad, or none with or without an error text.
  using OnLoaded = std::function<void(std::shared_ptr<RewardedAd> ad, const std::string* error)>;

  virtual ~AdMob() = default;
  virtual void Initialize(std::function<void()> done) = 0;
  virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
  virtual void LoadRewardedAd(const std::string& unitId, OnLoaded onLoaded) = 0;
  // Advances the network by one frame of `seconds`.
  virtual void Step(float seconds) = 0;

  static AdMob& Shared();
  static void Install(std::unique_ptr<AdMob> network);
};

// --- the second network: placements loaded and shown by name

class CorviAds {
 public:
  enum class CompletionState { SKIPPED, COMPLETED, UNKNOWN };
  class InitializationListener {
   public:
    virtual ~InitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(const std::string& message) = 0;
  };
  class LoadListener {
   public:
    virtual ~LoadListener() = default;
    virtual void OnAdsAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdsFailedToLoad(const std::string& placementId, const std::string& message) = 0;
  };
  class ShowListener {
   public:
    virtual ~ShowListener() = default;
    virtual void OnAdsShowFailure(const std::string& placementId, const std::string& message) = 0;
    virtual void OnAdsShowStart(const std::string& placementId) = 0;
    virtual void OnAdsShowClick(const std::string& placementId) = 0;
    virtual void OnAdsShowComplete(const std::string& placementId, CompletionState state) = 0;
  };

  virtual ~CorviAds() = default;
  virtual bool isInitialized() const = 0;
  virtual void Initialize(const std::string& gameId, bool testMode,
                          InitializationListener* listener) = 0;
  // A metadata object: `name` with one entry key = value.
  virtual void SetMetaData(const std::string& name, const std::string& key,
                           const std::string& value) = 0;
  virtual void Load(const std::string& placementId, LoadListener* listener) = 0;
  virtual void Show(const std::string& placementId, ShowListener* listener) = 0;
  virtual void Step(float seconds) = 0;
  // Forgets the listeners (their owner goes).
  virtual void Forget(const void* listener) = 0;

  static CorviAds& Shared();
  static void Install(std::unique_ptr<CorviAds> network);
};

// --- desktop stand-ins

// How a stand-in behaves (people get the defaults; tests script the rest).
struct AdScript {
  enum class Fill { Fill, NoFill, LoadError };
  Fill fill = Fill::Fill;
  float readyAfter = 0;          // seconds from a load to its answer
  bool showFails = false;        // showing fails at once
  bool paidBeforeClose = false;  // the first network pays while the video still shows
  std::optional<float> closeAt;  // the viewer closes ("×") after this many seconds
  bool closeAtEnd = false;       // the viewer closes as soon as the video ends
};

// The placeholder video both stand-ins show: a 3 s countdown, then (or
// earlier) closed with "×". The window overlay draws the one showing.
class DesktopAdVideo {
 public:
  static constexpr float kSeconds = 3.0f;

  bool showing() const { return showing_; }
  float remaining() const { return remaining_; }
  bool ended() const { return showing_ && remaining_ <= 0; }
  const std::string& network() const { return network_; }
  // The viewer's "×".
  void Close() { closeRequested_ = showing_; }

  // The video showing now, if any (for the overlay).
  static DesktopAdVideo* Showing();

 protected:
  void Begin(std::string network);
  // Advances the countdown; true once when the viewer closed it.
  bool Advance(float seconds, const AdScript& script);
  void End();
  ~DesktopAdVideo();

 private:
  bool showing_ = false;
  bool closeRequested_ = false;
  float remaining_ = 0;
  float elapsed_ = 0;
  std::string network_;
};

class DesktopAdMob : public AdMob, public DesktopAdVideo {
 public:
  AdScript script;
  int loads = 0;  // requests so far (tests)

  void Initialize(std::function<void()> done) override;
  void SetiOSAppPauseOnBackground(bool) override {}
  void LoadRewardedAd(const std::string& unitId, OnLoaded onLoaded) override;
  void Step(float seconds) override;

 private:
  class Ad;
  struct PendingLoad {
    OnLoaded onLoaded;
    float wait = 0;
  };
  std::optional<PendingLoad> load_;
  std::function<void()> initDone_;
  std::shared_ptr<Ad> shown_;
  bool paid_ = false;
};

class DesktopCorviAds : public CorviAds, public DesktopAdVideo {
 public:
  AdScript script;
  int loads = 0;
  std::string metaName, metaKey, metaValue;  // the last metadata set (tests)
  std::string gameId;

  bool isInitialized() const override { return initialized_; }
  void Initialize(const std::string& gameId, bool testMode,
                  InitializationListener* listener) override;
  void SetMetaData(const std::string& name, const std::string& key,
                   const std::string& value) override;
  void Load(const std::string& placementId, LoadListener* listener) override;
  void Show(const std::string& placementId, ShowListener* listener) override;
  void Step(float seconds) override;
  void Forget(const void* listener) override;

 private:
  bool initialized_ = false;
  InitializationListener* initListener_ = nullptr;
  bool initDue_ = false;
  LoadListener* loadListener_ = nullptr;
  std::optional<float> loadWait_;
  std::string placement_;
  bool loaded_ = false;
  ShowListener* showListener_ = nullptr;
  bool showFailDue_ = false;
};

}  // namespace platform
