// A card widget against the reference server's asset files: a picture that
// downloads slowly (the server's throttle fault) arrives after the widget
// was bound to another card, and must not replace that card's picture.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "data/master/MstUrl.h"
#include "e2e/RefServerProcess.h"
#include "e2e/ServedPackages.h"
#include "engine/app/App.h"
#include "engine/app/FrameDriver.h"
#include "engine/assets/AssetPackageDecoder.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/scene/SceneManager.h"
#include "foundation/JSONObject.h"
#include "foundation/Utility.h"
#include "platform/Http.h"
#include "platform/TempDir.h"
#include "services/assets/AssetBundleManager.h"
#include "services/assets/AssetBundleUtility.h"
#include "services/image/ImageLoder.h"
#include "support/TestSecrets.h"
#include "ui/card/Common_Card.h"

namespace {

namespace fs = std::filesystem;

// Runs the real asset store and image loader against a reference server process that serves two
// card packages from a temp folder. Where the server or the packages are not built, SetUp skips
// and the test body does not run. SetUp puts the files in place, starts the server, then builds
// the app and the store; TearDown takes them down with the worker idle first.
class CardPictureRefServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if !defined(REFSERVER_PATH) || !defined(ASSETS_GENERATED_DIR)
    GTEST_SKIP() << "refserver or the generated packages are not built";
#else
    support::UseFilePassPhrase("card-picture-pass");
    support::UseIv("0123456789abcdef");
    const fs::path generated = fs::path(ASSETS_GENERATED_DIR) / "packages" / "android";
    // Only the two middle pictures are copied. The returned list describes just these, and it is
    // written beside them as the version file that goes with the packages.
    list = e2e::CopyGeneratedPackages(
        generated, tmp.path() / "assets" / "android", [](const auto& d, const auto&) {
          return d.assetBundleName == "10111_m" || d.assetBundleName == "10112_m";
        });
    // The test relies on there being exactly two entries: if the first is not 10111_m, it takes
    // the second without looking.
    ASSERT_EQ(list.assetBundleHashDatas.size(), 2u);
    std::ofstream(tmp.path() / "assets" / "android" / "AssetVersion.json") << list.ToJson();

    std::string error;
    ASSERT_TRUE(e2e::StartAssetServer(server, tmp.path(), &error)) << error;
    GameData::Instance().enableDownloadBundle = true;
    app = std::make_unique<engine::App>(engine::AppOptions{});
    frames = std::make_unique<engine::FrameDriver>(*app);
    // These tables are static and outlive a test, so they are emptied here and filled again from
    // this test's list below.
    AssetBundleUtility::dicBundlHash.reset();
    AssetBundleUtility::dicBundlSize.clear();
    store = &AssetBundleManager::Ensure();
    AssetBundleUtility::Init();
    AssetBundleUtility::SetBundlDictionaries(list);
    images = &ImageLoder::Ensure();
    images->UnloadChache();
#endif
  }

  void TearDown() override {
    // A decode still running on the worker must end before the store, the frames and the app it
    // may report to are torn down.
    engine::AssetPackageDecoder::WaitIdle();
    // TearDown also runs after a skipped SetUp, when store is still null.
    if (store) store->DownLoadInit();
    GameData::Instance().enableDownloadBundle = false;
    frames.reset();
    app.reset();
    // A fresh client replaces the shared one, so no transfer from this test is carried into the
    // next.
    platform::Http::Install(std::make_unique<platform::Http>());
    server.Stop();
  }

  // Frames (with the network and the package worker given their turn)
  // until `done`.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 20000) {
    // The condition is checked before each frame and once more after the last. With the full wait
    // of 2 ms in each pass, 20000 passes allow at least 40 seconds.
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      engine::AssetPackageDecoder::WaitIdle();
      frames->Step();
      platform::Http::Shared().Wait(std::chrono::milliseconds(2));
    }
    return done();
  }

  // Counts the server's logged requests for one package by its exact path. Parsing does not throw:
  // a log that can't be read is no array and counts as 0.
  int FileRequests(const std::string& name) {
    auto log = nlohmann::json::parse(server.Admin("GET", "files"), nullptr, false);
    int n = 0;
    if (log.is_array())
      for (const auto& f : log)
        if (f.value("path", "") == "assets/android/" + name) ++n;
    return n;
  }

  // Members are destroyed in reverse order, so the server object goes before the folder it serves
  // from.
  platform_test::TempDir tmp;
  e2e::RefServerProcess server;
  AssetBundleHashDataList list;
  std::unique_ptr<engine::App> app;
  std::unique_ptr<engine::FrameDriver> frames;
  // Neither this nor images is owned here.
  AssetBundleManager* store = nullptr;
  ImageLoder* images = nullptr;
};

TEST_F(CardPictureRefServerTest, ASlowPictureOfAnEarlierBindingLeavesTheCachedOneInPlace) {
  // B's picture in the picture cache first.
  Common_Card_Base::CacheCardImage(10112, Common_Card_Base::card_middle);
  ASSERT_TRUE(RunUntil([&] {
    auto entry = images->cacheList.Find("10112_m");
    return entry && entry->loaded && entry->sprite;
  }));

  // A's package trickles in over a second or two of real time.
  const auto& a = list.assetBundleHashDatas[0].assetBundleName == "10111_m"
                      ? list.assetBundleHashDatas[0]
                      : list.assetBundleHashDatas[1];
  // The rate is half the package size per second: 50000 bytes go out at 25000 a second, in about
  // two seconds. The lower limit of 1 keeps the division from giving a rate of zero.
  server.Admin("POST", "fileFault",
               {{"path", "10111_m"},
                {"fault", "throttle"},
                {"bytesPerSecond", std::max<std::int64_t>(1, a.assetBundleSize / 2)}});

  engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
  canvas.AddComponent<engine::Canvas>();
  Common_Card& w = engine::Instantiate(Common_CardTemplate(Common_Card_Base::card_middle), canvas);
  std::vector<int> loaded;
  auto card = [](int id) {
    auto c = std::make_shared<MstIdolCard>();
    c->cardId = id;
    return c;
  };
  w.SetCardData(
      card(10111), nullptr, [&] { loaded.push_back(10111); }, nullptr, false);
  // A's download must be under way before the widget is bound to B. Otherwise there might be no
  // late answer to drop.
  ASSERT_TRUE(RunUntil([&] { return !store->downloading.empty(); }));
  w.SetCardData(
      card(10112), nullptr, [&] { loaded.push_back(10112); }, nullptr, true);
  // No frame has run since the second binding, so B's onLoad came from inside SetCardData,
  // straight from the picture cache.
  EXPECT_EQ(loaded, std::vector<int>{10112});

  // A's download ends and its picture is decoded and handed back.
  ASSERT_TRUE(RunUntil([&] {
    // The file is on the device and nothing is downloading or loading, so A's picture has gone its
    // whole way.
    return AssetBundleUtility::IsFileExists("10111_m") && store->downloading.empty() &&
           store->loading.empty();
  }));
  // The condition is never true, so this simply runs ten more frames, in which a late callback
  // would show itself.
  RunUntil([] { return false; }, 10);
  // The new binding neither repeated A's request nor took it back.
  EXPECT_EQ(FileRequests("10111_m"), 1);
  ASSERT_TRUE(w.imgCard->sprite());
  EXPECT_EQ(w.imgCard->sprite()->name, "10112_m");
  EXPECT_EQ(loaded, std::vector<int>{10112});
  EXPECT_EQ(w.mst->cardId, 10112);
}

}  // namespace
