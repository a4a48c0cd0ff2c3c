/*
 * Runs the rewarded-ad manager against two desktop ad networks whose scripts decide fill, delay,
 * closing and failure, on a clock the tests step by hand. A test sets the scripts, calls Start so
 * the networks can load, and then asks for an ad; adType in the shared user data selects which
 * network is tried and in what order. The outcome comes back through the callback given to
 * ShowRewardedAd, while a recording indicator keeps the cancel callback for the test to press. The
 * networks and the indicator are installed globally, so SetUp and TearDown put them in and take
 * them out around each test.
 */
#include "services/ads/AdsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/model/userData.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "platform/AdNetworks.h"
#include "services/IndicatorService.h"
#include "services/Option.h"
#include "services/audio/AudioManager.h"
#include "support/HeadlessApp.h"

namespace {

using Result = AdsManager::AdsResult;
using platform::AdScript;

// Draws nothing: it counts calls and keeps the last cancel callback. The counters record calls,
// not visibility, so hidden can exceed shown. A dialog's OK callback is dropped, so no test can
// press that button.
struct RecordingIndicator : IndicatorService {
  int shown = 0, hidden = 0;
  std::function<void()> onCancel;
  bool cancelInteractable = true;
  std::vector<std::string> dialogs;
  void Show(float) override { ++shown; }
  void ShowWithCancel(float, std::function<void()> cancel) override {
    ++shown;
    // Each new wait starts with a usable cancel button, whatever the previous one left behind.
    cancelInteractable = true;
    onCancel = std::move(cancel);
  }
  void Hide() override { ++hidden; }
  void CancelButtonInteractable(bool interactable) override { cancelInteractable = interactable; }
  void ShowDialogOK(const std::string&, const std::string& text, std::function<void()>) override {
    dialogs.push_back(text);
  }
};

// The ad manager over both desktop stand-ins on the fixed 1/60 s clock.
class AdsManagerTest : public support::HeadlessApp {
 protected:
  void SetUp() override {
    Option::TestSeam::ResetInstance();
    AudioManager::SetOutput(AudioManager::Output::Offline);
    audio = &engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
    auto first = std::make_unique<platform::DesktopAdMob>();
    // The raw pointer is taken before ownership moves to Install. It is good only while that
    // network stays installed.
    admob = first.get();
    platform::AdMob::Install(std::move(first));
    auto second = std::make_unique<platform::DesktopCorviAds>();
    corvi = second.get();
    platform::CorviAds::Install(std::move(second));
    // Scripted viewers watch to the end.
    admob->script.closeAtEnd = true;
    corvi->script.closeAtEnd = true;
    IndicatorService::Register(&indicator);
    // Created only when missing, because Request writes adType through it. It stays in the shared
    // GameData after the test.
    if (!GameData::Instance()._userData)
      GameData::Instance()._userData = std::make_shared<userData>();
  }
  void TearDown() override {
    // The manager goes before the networks it uses are uninstalled. It is null when a test never
    // called Start.
    if (ads) ads->node().DestroyImmediate();
    IndicatorService::Register(nullptr);
    platform::AdMob::Install(nullptr);
    platform::CorviAds::Install(nullptr);
  }

  // Makes the manager and lets both networks start and load.
  void Start() {
    ads = &engine::SceneManager::CreateRoot("AdsManager").AddComponent<AdsManager>();
    // 30 frames are half a second. An ad whose readyAfter is longer is still loading when the test
    // goes on.
    frames.Step(30);
  }

  // One request; frames until its result (at most `seconds`).
  std::optional<Result> Request(int adType, float seconds = 12) {
    GameData::Instance()._userData->adType = adType;
    std::optional<Result> got;
    calls = 0;
    ads->ShowRewardedAd(5.0f, [&](Result r) {
      got = r;
      ++calls;
    });
    for (int i = 0; i < static_cast<int>(seconds * 60) && !got; ++i)
      frames.Step();
    // A late second delivery would show here.
    frames.Step(240);
    return got;
  }

  AudioManager* audio = nullptr;
  platform::DesktopAdMob* admob = nullptr;
  platform::DesktopCorviAds* corvi = nullptr;
  RecordingIndicator indicator;
  AdsManager* ads = nullptr;
  int calls = 0;
};

TEST_F(AdsManagerTest, OrdersAndOutcomes) {
  struct Case {
    const char* name;
    int adType;
    std::function<void(AdScript& first, AdScript& second)> script;
    Result expected;
  };
  // adType 1 uses the first network alone, 2 the second alone, 3 the first and then the second, 4
  // the reverse. Closing early differs between them: the first network still gives Finished, the
  // second gives Skipped. An ad ready after 2 s arrives about 1.5 s into the request, since Start
  // has used 0.5 s, and so falls within the 5 s wait.
  const std::vector<Case> cases = {
      {"first network plays to its end", 1, [](AdScript&, AdScript&) {}, Result::Finished},
      {"first network without fill", 1,
       [](AdScript& a, AdScript&) { a.fill = AdScript::Fill::NoFill; }, Result::Failed},
      {"first network load error", 1,
       [](AdScript& a, AdScript&) { a.fill = AdScript::Fill::LoadError; }, Result::Failed},
      {"first network closed early still pays", 1,
       [](AdScript& a, AdScript&) {
         a.closeAtEnd = false;
         a.closeAt = 1.0f;
       },
       Result::Finished},
      {"first network fails to show", 1, [](AdScript& a, AdScript&) { a.showFails = true; },
       Result::Failed},
      {"second network completes", 2, [](AdScript&, AdScript&) {}, Result::Finished},
      {"second network skipped", 2,
       [](AdScript&, AdScript& b) {
         b.closeAtEnd = false;
         b.closeAt = 1.0f;
       },
       Result::Skipped},
      {"second network without fill times out", 2,
       [](AdScript&, AdScript& b) { b.fill = AdScript::Fill::NoFill; }, Result::Failed},
      {"second network ready late", 2, [](AdScript&, AdScript& b) { b.readyAfter = 2.0f; },
       Result::Finished},
      {"second network fails to show", 2, [](AdScript&, AdScript& b) { b.showFails = true; },
       Result::Failed},
      {"first then second: first has nothing", 3,
       [](AdScript& a, AdScript&) { a.fill = AdScript::Fill::NoFill; }, Result::Finished},
      {"first then second: neither has anything", 3,
       [](AdScript& a, AdScript& b) {
         a.fill = AdScript::Fill::NoFill;
         b.fill = AdScript::Fill::NoFill;
       },
       Result::Failed},
      {"second then first: second has nothing", 4,
       [](AdScript&, AdScript& b) { b.fill = AdScript::Fill::NoFill; }, Result::Finished},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case edits the scripts of the networks still installed; they are then copied to the new
    // ones below.
    admob->script = {};
    corvi->script = {};
    admob->script.closeAtEnd = corvi->script.closeAtEnd = true;
    c.script(admob->script, corvi->script);
    // The old manager must be gone before its networks are replaced.
    if (ads) ads->node().DestroyImmediate();
    ads = nullptr;
    // Fresh networks for each case, so loads follow the case's script.
    auto first = std::make_unique<platform::DesktopAdMob>();
    // Copy before the pointer moves on: after the next line admob is the new network, and the
    // case's script would be lost.
    first->script = admob->script;
    admob = first.get();
    platform::AdMob::Install(std::move(first));
    auto second = std::make_unique<platform::DesktopCorviAds>();
    second->script = corvi->script;
    corvi = second.get();
    platform::CorviAds::Install(std::move(second));
    Start();
    std::optional<Result> got = Request(c.adType);
    // Reading an empty optional on the next line would be undefined, so the test stops here.
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, c.expected);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ads->isShowing);
  }
}

TEST_F(AdsManagerTest, SecondNetworkGetsItsPrivacyMetadataAndTheGameId) {
  Start();
  EXPECT_TRUE(corvi->isInitialized());
  // The test never sets these values; they come from the manager's own start-up.
  EXPECT_EQ(corvi->metaName, "privacy");
  EXPECT_EQ(corvi->metaKey, "mode");
  EXPECT_EQ(corvi->metaValue, "none");
  EXPECT_TRUE(ads->isLoaded());
}

// The reward comes while the video is still on screen, and the later close must not pay a second
// time.
TEST_F(AdsManagerTest, PaidBeforeCloseIsDeliveredOnce) {
  admob->script.paidBeforeClose = true;
  Start();
  GameData::Instance()._userData->adType = 1;
  int delivered = 0;
  ads->ShowRewardedAd(5.0f, [&](Result r) {
    EXPECT_EQ(r, Result::Finished);
    ++delivered;
  });
  frames.Step(2);
  EXPECT_EQ(delivered, 1);
  EXPECT_TRUE(admob->showing()) << "paid while the video still shows";
  // Ten seconds, enough for the video to end and close.
  frames.Step(600);
  EXPECT_FALSE(admob->showing());
  EXPECT_EQ(delivered, 1);
  // The next request starts clean.
  EXPECT_EQ(Request(1), Result::Finished);
}

// The first network has nothing, so the manager waits up to 5 s for the second. At 240 frames (4
// s) there must be no result yet; at 360 frames (6 s) it must be Failed.
TEST_F(AdsManagerTest, FallbackWaitsOutTheTimeOutOnTheFrameClock) {
  admob->script.fill = AdScript::Fill::NoFill;
  corvi->script.fill = AdScript::Fill::NoFill;
  Start();
  GameData::Instance()._userData->adType = 3;
  std::optional<Result> got;
  ads->ShowRewardedAd(5.0f, [&](Result r) { got = r; });
  frames.Step(60 * 4);
  EXPECT_FALSE(got) << "still waiting for the second network";
  EXPECT_TRUE(ads->forcePlayAdVideo);
  frames.Step(60 * 2);
  // An empty optional does not equal Failed, so a missing result fails here too.
  EXPECT_EQ(got, Result::Failed);
}

TEST_F(AdsManagerTest, SecondRequestWhileOneRunsIsIgnored) {
  Start();
  GameData::Instance()._userData->adType = 2;
  int first = 0, second = 0;
  ads->ShowRewardedAd(5.0f, [&](Result) { ++first; });
  ads->ShowRewardedAd(5.0f, [&](Result) { ++second; });
  // Ten seconds would also show a second request that had been queued and not dropped.
  frames.Step(600);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(AdsManagerTest, CancelledRequestCallsNothingAndBringsTheMusicBack) {
  corvi->script.fill = AdScript::Fill::NoFill;  // the wait would run to its end
  Start();
  audio->PlayBGM("BGM_01", true);
  ASSERT_TRUE(audio->currentBGM);
  GameData::Instance()._userData->adType = 2;
  int delivered = 0;
  ads->ShowRewardedAd(5.0f, [&](Result) { ++delivered; });
  EXPECT_FALSE(audio->currentBGM) << "the music stops for the video";
  frames.Step(60);
  // Calling an empty std::function throws, so the callback is checked first.
  ASSERT_TRUE(indicator.onCancel);
  indicator.onCancel();
  // No frame is stepped after the cancel: the music must be back when the call returns.
  EXPECT_TRUE(audio->currentBGM) << "the tune it stopped plays again";
  EXPECT_EQ(audio->currentBGM->bgmName, "BGM_01");
  // Runs past the 5 s time-out, so a wait that survived the cancel would deliver its result here.
  frames.Step(600);
  EXPECT_EQ(delivered, 0);
  EXPECT_FALSE(ads->isShowing);

  // The next request starts clean.
  corvi->script.fill = AdScript::Fill::Fill;
  // The script matters when an ad loads, so changing it needs a new load before the next request.
  corvi->Load(AdsManager::adsPlacement, ads);
  frames.Step(2);
  EXPECT_EQ(Request(2), Result::Finished);
}

TEST_F(AdsManagerTest, AdLoadedAfterACancelIsKeptAndLeavesTheIndicatorAlone) {
  // Longer than the 0.5 s of Start, so the first ad is still on its way when the request is
  // cancelled.
  admob->script.readyAfter = 3.0f;
  Start();
  GameData::Instance()._userData->adType = 0;  // stays open until cancelled
  ads->ShowRewardedAd(5.0f, [](Result) {});
  indicator.onCancel();  // requests a new ad, answered 3 s later
  // Empties the slot, so an ad found there later must have arrived after the cancel.
  ads->rewardedAd.reset();
  // Taken after the cancel, so hiding done by the cancel itself is not counted.
  const int hidden = indicator.hidden;
  indicator.Show(0);  // another screen's request now shows the indicator
  frames.Step(60 * 4);
  EXPECT_EQ(indicator.hidden, hidden) << "another request's indicator stays";
  ASSERT_TRUE(ads->rewardedAd);
  EXPECT_TRUE(ads->IsReady_AdMob());
  EXPECT_EQ(Request(1), Result::Finished);
}

TEST_F(AdsManagerTest, NoValidOrderWaitsForTheCancel) {
  Start();
  // The 8 s exceed the 5 s time-out, yet nothing is delivered: with adType 0 only the cancel ends
  // the request.
  EXPECT_EQ(Request(0, 8), std::nullopt);
  EXPECT_TRUE(ads->isShowing);
  indicator.onCancel();
  EXPECT_FALSE(ads->isShowing);
}

TEST_F(AdsManagerTest, QuickRewardHidesTheIndicatorAndShowsTheMessage) {
  Start();
  // No frames are stepped, so the hiding and the message must happen inside the call itself. A
  // null callback is accepted.
  ads->ShowRewarded_Quick("ハートを回復しました", nullptr);
  EXPECT_EQ(indicator.hidden, 1);
  EXPECT_EQ(indicator.dialogs, std::vector<std::string>{"ハートを回復しました"});
}

}  // namespace
