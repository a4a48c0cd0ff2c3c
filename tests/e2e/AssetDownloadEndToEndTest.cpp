// The asset-package store against the reference server's asset files
// (`refserver --assets` over a copy of the generated packages), with the
// server's scripted file faults.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "RefServerProcess.h"
#include "ServedPackages.h"
#include "data/master/MasterData.h"
#include "data/master/MstUrl.h"
#include "engine/app/App.h"
#include "engine/app/FrameDriver.h"
#include "engine/scene/Time.h"
#include "foundation/JSONObject.h"
#include "foundation/Utility.h"
#include "platform/Http.h"
#include "platform/TempDir.h"
#include "services/assets/AssetBundleManager.h"
#include "services/assets/AssetBundleUtility.h"

namespace {

namespace fs = std::filesystem;

using e2e::ReadBytes;
using e2e::Sha256Hex;

// Downloads a small set of generated packages through the asset store and checks the cached files
// by hash and the server's file log by count. SetUp copies the packages, writes their version
// list, starts the server and then hands the same list to the store. A test sets a fault for a
// file, queues downloads and lets RunDownloads step frames until nothing is queued or running. The
// bundle dictionary and the HTTP object are shared by the whole process, so SetUp and TearDown
// renew them.
class AssetDownloadEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
#if !defined(REFSERVER_PATH) || !defined(ASSETS_GENERATED_DIR)
    GTEST_SKIP() << "refserver or the generated packages are not built";
#else
    // The served folder: a few generated packages and a version list of them.
    const fs::path generated = fs::path(ASSETS_GENERATED_DIR) / "packages" / "android";
    // Takes packages of at least 20000 bytes until 12 are copied; the second argument is the list
    // built so far.
    list = e2e::CopyGeneratedPackages(
        generated, tmp.path() / "assets" / "android", [](const auto& d, const auto& sofar) {
          return d.assetBundleSize >= 20000 && sofar.assetBundleHashDatas.size() < 12;
        });
    std::ofstream(tmp.path() / "assets" / "android" / "AssetVersion.json") << list.ToJson();

    std::string error;
    ASSERT_TRUE(e2e::StartAssetServer(server, tmp.path(), &error)) << error;
    app = std::make_unique<engine::App>(engine::AppOptions{});
    // Long frames: the frame clock runs ahead of the real one, so a minute
    // of it passes in seconds while the server's 100 ms gaps stay short.
    frames = std::make_unique<engine::FrameDriver>(*app, engine::Time::kMaxDeltaTime);
    // This dictionary is static and would carry the previous test's entries over, so it is dropped
    // before Init and the new list.
    AssetBundleUtility::dicBundlHash.reset();
    store = &AssetBundleManager::Ensure();
    AssetBundleUtility::Init();
    AssetBundleUtility::SetBundlDictionaries(list);
#endif
  }

  void TearDown() override {
    // Null when SetUp skipped or failed early. Downloads are cleared while the app still exists.
    if (store) store->DownLoadInit();
    frames.reset();
    app.reset();
    // Replaces the shared HTTP object so that the next test does not inherit this one's.
    platform::Http::Install(std::make_unique<platform::Http>());
    server.Stop();
  }

  // Steps frames until every queued and running download has ended.
  bool RunDownloads(int maxFrames = 200000) {
    // At up to 2 ms of waiting per frame, 200000 frames allow roughly 400 s before this gives up
    // and returns false.
    for (int i = 0; i < maxFrames; ++i) {
      frames->Step();
      // Both are checked because a download that has left the queue is still unfinished while it
      // is in downloading.
      if (store->GetDownLoadQueCount() == 0 && store->downloading.empty()) return true;
      platform::Http::Shared().Wait(std::chrono::milliseconds(2));
    }
    return false;
  }

  void Fault(const std::string& name, nlohmann::json fault) {
    // The fault is taken by value, so adding the path leaves the caller's object alone.
    fault["path"] = name;
    server.Admin("POST", "fileFault", fault);
  }

  // Counts how often the server was asked for this file. A log that cannot be parsed counts as 0.
  int FileRequests(const std::string& name) {
    auto log = nlohmann::json::parse(server.Admin("GET", "files"), nullptr, false);
    int n = 0;
    if (log.is_array())
      for (const auto& f : log)
        if (f.value("path", "") == "assets/android/" + name) ++n;
    return n;
  }

  // Cached files are found by hash, not by package name.
  fs::path CachePath(const AssetBundleHashData& d) {
    return AssetBundleUtility::LocalStorageFilePath(d.assetBundleHash);
  }

  bool NoPartFiles() {
    for (const auto& e : fs::directory_iterator(AssetBundleUtility::CacheFolder()))
      if (e.path().extension() == ".part") return false;
    return true;
  }

  platform_test::TempDir tmp;
  e2e::RefServerProcess server;
  AssetBundleHashDataList list;
  std::unique_ptr<engine::App> app;
  std::unique_ptr<engine::FrameDriver> frames;
  // Not owned here; stays null when SetUp skips.
  AssetBundleManager* store = nullptr;
};

TEST_F(AssetDownloadEndToEnd, SeededFileFaultsNeverRegisterABrokenPackage) {
  const unsigned seed = 20261227;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const char* kinds[] = {"cut", "short", "corrupt"};
  ASSERT_EQ(list.assetBundleHashDatas.size(), 12u);
  std::vector<bool> faulted;
  for (std::size_t i = 0; i < list.assetBundleHashDatas.size(); ++i) {
    const auto& d = list.assetBundleHashDatas[i];
    // Spares indexes 3, 7 and 11, so 9 of the 12 packages are faulted. Among those, i % 3 gives
    // each kind of fault three times.
    faulted.push_back(i % 4 != 3);
    if (!faulted.back()) continue;
    // Any byte from the first to the last, so a fault may strike before anything useful has
    // arrived.
    std::uniform_int_distribution<std::int64_t> at(0, d.assetBundleSize - 1);
    Fault(d.assetBundleName, {{"fault", kinds[i % 3]}, {"atByte", at(random)}});
  }
  for (const auto& d : list.assetBundleHashDatas)
    store->DownLoadAsync(d.assetBundleName, true);
  ASSERT_TRUE(RunDownloads());
  for (std::size_t i = 0; i < list.assetBundleHashDatas.size(); ++i) {
    const auto& d = list.assetBundleHashDatas[i];
    SCOPED_TRACE(d.assetBundleName);
    EXPECT_EQ(AssetBundleUtility::IsFileExists(d.assetBundleName), !faulted[i]);
    // A broken package is marked as not found and leaves no cache file, while its intact
    // neighbours are registered as usual.
    EXPECT_EQ(store->IsNotFoundFile(d.assetBundleName), faulted[i]);
    EXPECT_EQ(fs::exists(CachePath(d)), !faulted[i]);
    if (!faulted[i]) {
      EXPECT_EQ(Sha256Hex(ReadBytes(CachePath(d))), d.assetBundleHash);
    }
  }
  EXPECT_TRUE(store->isDownLoadError);
  EXPECT_TRUE(NoPartFiles());

  // A new start registers what is cached and fetches only the rest.
  for (int round = 0; round < 2; ++round) {
    store->DownLoadInit();
    AssetBundleUtility::RegisterCachedFiles(list);
    for (const auto& d : list.assetBundleHashDatas)
      store->DownLoadAsync(d.assetBundleName, true);
    // Round 0 queues the 9 packages that failed; round 1 finds all 12 in the cache and queues
    // none.
    EXPECT_EQ(store->GetDownLoadQueCount(), round == 0 ? 9 : 0);
    ASSERT_TRUE(RunDownloads());
    EXPECT_FALSE(store->isDownLoadError);
  }
  for (std::size_t i = 0; i < list.assetBundleHashDatas.size(); ++i) {
    const auto& d = list.assetBundleHashDatas[i];
    SCOPED_TRACE(d.assetBundleName);
    EXPECT_TRUE(AssetBundleUtility::IsFileExists(d.assetBundleName));
    EXPECT_EQ(Sha256Hex(ReadBytes(CachePath(d))), d.assetBundleHash);
    // Two requests for a faulted package, one in each run: these faults are not retried within the
    // run that met them. An intact package is fetched once.
    EXPECT_EQ(FileRequests(d.assetBundleName), faulted[i] ? 2 : 1);
  }
  EXPECT_TRUE(NoPartFiles());
}

TEST_F(AssetDownloadEndToEnd, ADownloadThatKeepsReceivingOutlastsTheMinute) {
  // The smallest package, sent in about six seconds of real time.
  const AssetBundleHashData& d = *std::min_element(
      list.assetBundleHashDatas.begin(), list.assetBundleHashDatas.end(),
      [](const auto& a, const auto& b) { return a.assetBundleSize < b.assetBundleSize; });
  // A sixth of the size per second: a package of 24000 bytes would come at 4000 a second. The
  // lower bound keeps the rate from reaching 0.
  Fault(d.assetBundleName, {{"fault", "throttle"},
                            {"bytesPerSecond", std::max<std::int64_t>(1, d.assetBundleSize / 6)}});
  const float start = engine::Time::unscaledTime();
  store->DownLoadAsync(d.assetBundleName, false);
  ASSERT_TRUE(RunDownloads());
  EXPECT_GT(engine::Time::unscaledTime() - start, 60.0f);  // of frame clock
  EXPECT_TRUE(AssetBundleUtility::IsFileExists(d.assetBundleName));
  EXPECT_TRUE(store->downloadedAssetBundleDic.count(d.assetBundleName));
  EXPECT_TRUE(store->downloadingError.empty());
  // A single request shows that the slow transfer was kept going and not dropped and started
  // again.
  EXPECT_EQ(FileRequests(d.assetBundleName), 1);
}

TEST_F(AssetDownloadEndToEnd, ADownloadThatFallsSilentIsRetriedFromAFreshFile) {
  const AssetBundleHashData& d = list.assetBundleHashDatas[1];
  // Ten minutes of silence is more than RunDownloads would normally wait, so finishing depends on
  // the store giving up on the stalled transfer.
  Fault(d.assetBundleName, {{"fault", "stall"}, {"stallMs", 600000}});
  store->DownLoadAsync(d.assetBundleName, true);
  ASSERT_TRUE(RunDownloads());
  // The stalled request and its retry. The fault was spent on the first, so the second is served
  // normally.
  EXPECT_EQ(FileRequests(d.assetBundleName), 2);
  EXPECT_TRUE(AssetBundleUtility::IsFileExists(d.assetBundleName));
  // A matching hash rules out a file in which the retry was appended to the bytes received before
  // the stall.
  EXPECT_EQ(Sha256Hex(ReadBytes(CachePath(d))), d.assetBundleHash);
  EXPECT_FALSE(store->isDownLoadError);
  EXPECT_TRUE(NoPartFiles());
}

}  // namespace
