// The favourite member's voices downloaded from the reference server's asset
// files (`refserver --assets` over a copy of the generated voice packages).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "RefServerProcess.h"
#include "ServedPackages.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstUrl.h"
#include "engine/app/App.h"
#include "engine/app/FrameDriver.h"
#include "engine/assets/AssetPackageDecoder.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/WorkerPool.h"
#include "foundation/JSONObject.h"
#include "foundation/Utility.h"
#include "platform/Http.h"
#include "platform/TempDir.h"
#include "services/assets/AssetBundleManager.h"
#include "services/assets/AssetBundleUtility.h"
#include "services/assets/BundleManager.h"
#include "services/audio/AudioManager.h"

namespace {

namespace fs = std::filesystem;

// Runs the audio manager's member voice loading against a real server process that serves a single
// generated package, voice_vlt_003_o. SetUp publishes that package and a one-entry version list,
// starts the server, then builds the app, the bundle store and the audio manager on top. Each test
// calls LoadMemberVoice and steps frames through Until, since downloads only progress while frames
// and the shared HTTP client are driven. TearDown also runs after a skipped or failed SetUp, so it
// has to cope with members that were never set.
class MemberVoiceEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
#if !defined(REFSERVER_PATH) || !defined(ASSETS_GENERATED_DIR)
    GTEST_SKIP() << "refserver or the generated packages are not built";
#else
    const fs::path generated = fs::path(ASSETS_GENERATED_DIR) / "packages" / "android";
    list = e2e::CopyGeneratedPackages(
        generated, tmp.path() / "assets" / "android",
        [](const auto& d, const auto&) { return d.assetBundleName == "voice_vlt_003_o"; });
    // An unreadable version list, or one without this package, leaves the list empty and ends the
    // test here.
    ASSERT_EQ(list.assetBundleHashDatas.size(), 1u);
    std::ofstream(tmp.path() / "assets" / "android" / "AssetVersion.json") << list.ToJson();
    std::string error;
    ASSERT_TRUE(e2e::StartAssetServer(server, tmp.path(), &error)) << error;
    app = std::make_unique<engine::App>(engine::AppOptions{});
    frames = std::make_unique<engine::FrameDriver>(*app);
    // The dictionary is static, so entries from an earlier test in the same process would
    // otherwise still be there.
    AssetBundleUtility::dicBundlHash.reset();
    store = &AssetBundleManager::Ensure();
    AssetBundleUtility::Init();
    AssetBundleUtility::SetBundlDictionaries(list);
    BundleManager::Ensure();
    AudioManager::SetOutput(AudioManager::Output::Offline);
    audio = &engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
#endif
  }

  void TearDown() override {
    if (store) store->DownLoadInit();
    engine::AssetPackageDecoder::WaitIdle();
    engine::WorkerPool::Shared().WaitIdle();
    // The driver was built on a reference to the app, so it goes first.
    frames.reset();
    app.reset();
    GameData::Instance().enableDownloadBundle = true;
    // Replaces the client that trusts this server's certificate; dropping it before Stop also
    // closes its kept-alive connections, which could delay the server's shutdown.
    platform::Http::Install(std::make_unique<platform::Http>());
    server.Stop();
  }

  bool Until(const std::function<bool()>& done, int maxFrames = 100000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      frames->Step();
      engine::AssetPackageDecoder::WaitIdle();
      platform::Http::Shared().Wait(std::chrono::milliseconds(2));
    }
    // Checks once more, because the last frame may have met the condition.
    return done();
  }

  platform_test::TempDir tmp;
  e2e::RefServerProcess server;
  AssetBundleHashDataList list;
  std::unique_ptr<engine::App> app;
  std::unique_ptr<engine::FrameDriver> frames;
  AssetBundleManager* store = nullptr;
  AudioManager* audio = nullptr;
};

TEST_F(MemberVoiceEndToEnd, TheFavouritesVoicesDownloadAndPlay) {
  GameData::Instance().enableDownloadBundle = true;
  audio->LoadMemberVoice(3);
  MemberVoiceSet* set = audio->memberVoiceSet.get();
  ASSERT_TRUE(set);
  // A count of zero only means nothing is pending, as the downloads-off test also sees it, so the
  // clips themselves are counted next.
  ASSERT_TRUE(Until([&] { return set->loadingCount() == 0; }));
  int held = 0;
  for (int id : MemberVoiceSet::outGameVoiceIds)
    held += set->GetClip(id) != nullptr;
  EXPECT_EQ(held, 39);
  audio->PlayMemberVoice(4);
  EXPECT_TRUE(audio->IsPlaying(set->GetClip(4)));
}

TEST_F(MemberVoiceEndToEnd, WithDownloadsOffNothingLoads) {
  GameData::Instance().enableDownloadBundle = false;
  audio->LoadMemberVoice(3);
  ASSERT_TRUE(audio->memberVoiceSet);
  // The condition never holds, so this runs exactly 30 frames, giving an unwanted download time to
  // show up.
  Until([] { return false; }, 30);
  EXPECT_EQ(audio->memberVoiceSet->loadingCount(), 0);
  EXPECT_FALSE(audio->memberVoiceSet->IsClip(4));
  EXPECT_TRUE(store->downloading.empty());
  EXPECT_FALSE(AssetBundleUtility::IsFileExists("voice_vlt_003_o"));
}

}  // namespace
