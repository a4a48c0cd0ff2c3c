// The desktop stand-ins' windows as a person sees them: the store's purchase
// dialog and the ad placeholder, each picture left in
// build/test-artifacts/desktop for a look by eye.
#include "services/desktop/DesktopOverlays.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "platform/AdNetworks.h"
#include "platform/OperatorConfig.h"
#include "platform/Store.h"
#include "support/HeadlessApp.h"
#include "support/UiDriver.h"

namespace {
namespace fs = std::filesystem;

// Counts the purchases the store reports and ignores the other events. Its answer is Pending, so
// the listener never confirms a purchase.
struct QuietListener : platform::StoreListener {
  int reported = 0;
  void OnInitialized() override {}
  void OnInitializeFailed(platform::StoreStartFailure) override {}
  void OnInitializeFailed(platform::StoreStartFailure, const std::string&) override {}
  platform::StoreAnswer ProcessPurchase(const platform::StoreItem&) override {
    ++reported;
    return platform::StoreAnswer::Pending;
  }
  void OnPurchaseFailed(const platform::StoreItem&, platform::StorePurchaseFailure) override {}
};

class DesktopOverlaysTest : public support::HeadlessApp {
 protected:
  void SetUp() override {
    std::random_device rd;
    // A random folder name gives each test a store folder of its own, so purchases kept by another
    // run cannot show up here.
    folder = fs::temp_directory_path() / ("overlay-" + std::to_string(rd()));
    platform::OperatorConfig config;
    config.storeProducts = {
        {"velt36.heart.5", platform::StoreProduct::Kind::Consumable, 120, "ハート5個", "JPY"}};
    config.receiptKey = platform::Secret("overlay-test-key");
    platform::OperatorConfig::Install(config);
    auto s = std::make_unique<platform::DesktopStore>(folder / "store");
    store = s.get();
    platform::Store::Install(std::move(s));
    auto a = std::make_unique<platform::DesktopAdMob>();
    admob = a.get();
    platform::AdMob::Install(std::move(a));
    fs::create_directories(Artifacts());
    DesktopOverlays::Ensure();
  }
  void TearDown() override {
    // The overlays are destroyed at once, before the store and the ad service they present are
    // removed.
    if (DesktopOverlays* o = DesktopOverlays::Instance()) o->node().DestroyImmediate();
    platform::Store::Install(nullptr);
    platform::AdMob::Install(nullptr);
    platform::OperatorConfig::Install(platform::OperatorConfig{});
    std::error_code ec;
    // With an error code the call does not throw, so a folder that cannot be deleted does not fail
    // the test.
    fs::remove_all(folder, ec);
  }
  // Lies outside the temporary folder, so the pictures are still there after TearDown.
  static fs::path Artifacts() {
    return fs::path(DAIFUGO_BINARY_DIR) / "test-artifacts" / "desktop";
  }

  fs::path folder;
  platform::DesktopStore* store = nullptr;
  platform::DesktopAdMob* admob = nullptr;
  support::UiDriver ui{app, frames};
};

TEST_F(DesktopOverlaysTest, StoreDialogAsksAndAnswersThePurchase) {
  QuietListener listener;
  store->Initialize({{"velt36.heart.5", platform::StoreProduct::Kind::Consumable}}, &listener);
  store->Poll();
  frames.Step();
  // Starting the store alone must not open the dialog; only a purchase does.
  EXPECT_FALSE(ui.IsActive("DesktopOverlays/StoreDialog"));
  store->InitiatePurchase("velt36.heart.5", "12");
  frames.Step(2);
  ASSERT_TRUE(ui.IsActive("DesktopOverlays/StoreDialog"));
  EXPECT_EQ(ui.TextOf("DesktopOverlays/StoreDialog/panel/title"), "購入（開発用）");
  // Title and price come from the configured product: 120 with the currency JPY is shown as ¥120.
  EXPECT_EQ(ui.TextOf("DesktopOverlays/StoreDialog/panel/product"), "ハート5個\n¥120");
  EXPECT_TRUE(ui.Screenshot((Artifacts() / "store_dialog.png").string()));
  ASSERT_TRUE(ui.Tap("DesktopOverlays/StoreDialog/panel/btnBuy"));
  // The tap answers the dialog, and the listener's count is read only after Poll has run.
  store->Poll();
  frames.Step();
  EXPECT_EQ(listener.reported, 1);
  EXPECT_FALSE(ui.IsActive("DesktopOverlays/StoreDialog"));
}

TEST_F(DesktopOverlaysTest, AdPlaceholderCountsDownAndClosesWithTheCross) {
  std::shared_ptr<platform::RewardedAd> ad;
  admob->LoadRewardedAd("unit", [&](std::shared_ptr<platform::RewardedAd> a, const std::string*) {
    ad = std::move(a);
  });
  // The load is answered through the callback, so the ad is checked only after this step; a step
  // of zero time is enough.
  admob->Step(0);
  ASSERT_TRUE(ad && ad->CanShowAd());
  bool closed = false;
  // Set before Show, so the closing cannot be missed.
  ad->OnAdFullScreenContentClosed = [&] { closed = true; };
  ad->Show([] {});
  frames.Step(2);
  ASSERT_TRUE(ui.IsActive("DesktopOverlays/AdOverlay"));
  EXPECT_EQ(ui.TextOf("DesktopOverlays/AdOverlay/title"), "広告（開発用）");
  EXPECT_EQ(ui.TextOf("DesktopOverlays/AdOverlay/countdown"), "3");
  EXPECT_TRUE(ui.Screenshot((Artifacts() / "ad_overlay.png").string()));
  ASSERT_TRUE(ui.Tap("DesktopOverlays/AdOverlay/btnClose"));
  // Advances the ad service by one frame of 1/60 second after the tap, and then the close callback
  // must have run.
  admob->Step(1.0f / 60);
  frames.Step();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(ui.IsActive("DesktopOverlays/AdOverlay"));
}

}  // namespace
