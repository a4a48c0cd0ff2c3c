// The start-up update of the asset packages: the version list from the
// server against the stored copy and the cache folder, the question, the
// download and the failures, with the generator's real packages served
// through the HTTP client's fault hook.
#include "app/DownLoadBundleManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/AppMatchLinkScreens.h"
#include "data/model/userData.h"
#include "data/model/userIdolCard.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Text.h"
#include "platform/Settings.h"
#include "services/AssetStoreFixture.h"
#include "services/audio/AudioManager.h"
#include "support/UiDriver.h"
#include "ui/DialogDownLoadComf.h"
#include "ui/PopupLayer.h"

namespace {

using services_test::ReadBytes;
namespace fs = std::filesystem;

constexpr const char* kComf = "Canvas/MenuPopup/DialogDownLoadComf";
constexpr const char* kFailure = "Canvas/MenuPopup/DialogOK";

class DownLoadBundleManagerTest : public services_test::AssetStoreTest {
 protected:
  void SetUp() override {
    AssetStoreTest::SetUp();
    platform::Settings::Install(platform::Settings::OpenInMemory());
    GameData::ResetInstance();
    canvas = &engine::SceneManager::CreateRoot("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    PopupLayer::Build(*canvas);
    engine::Node& title = engine::SceneManager::CreateRoot("Title");
    update = &title.AddComponent<DownLoadBundleManager>();
    engine::Node& line = engine::SceneManager::CreateRoot("line");
    text = &line.AddComponent<engine::Text>();
    engine::Node& gaugeNode = engine::SceneManager::CreateRoot("gauge");
    gauge = &gaugeNode.AddComponent<engine::Image>();
    update->textDownloadProgress = text;
    update->guageDownloadProgress = gauge;

    // Four small packages; the last is fetched only when first needed.
    list = UseList({"iconface0000", "iconface1000", "iconshutamp", "voice_vlt_001_o"});
    ASSERT_EQ(list.assetBundleHashDatas.size(), 4u);
    list.time = "v2";
    for (auto& d : list.assetBundleHashDatas) {
      d.download = d.assetBundleName != "voice_vlt_001_o";
      Serve(d.assetBundleName);
    }
    ServeList(list);
  }
  void TearDown() override {
    AssetStoreTest::TearDown();
    GameData::ResetInstance();
    platform::Settings::Install(platform::Settings::OpenInMemory());
  }

  void ServeList(const AssetBundleHashDataList& l) { served["AssetVersion.json"] = l.ToJson(); }
  void ServeListText(const std::string& t) { served["AssetVersion.json"] = t; }
  void Store(const AssetBundleHashDataList& l) { AssetBundleUtility::SaveLocalVersionList(l); }
  std::optional<std::string> StoredTime() {
    auto stored = AssetBundleUtility::LoadLocalVersionList();
    if (!stored) return std::nullopt;
    return stored->time;
  }
  const AssetBundleHashData& Entry(std::size_t i) { return list.assetBundleHashDatas[i]; }
  fs::path CacheFile(const std::string& name) {
    return fs::path(AssetBundleUtility::CacheFolder()) / name;
  }
  // Puts a file of these bytes into the cache folder, unregistered.
  void Put(const std::string& name, const std::string& bytes) {
    fs::create_directories(AssetBundleUtility::CacheFolder());
    std::ofstream(CacheFile(name), std::ios::binary) << bytes;
  }
  void PutPackage(const AssetBundleHashData& d) {
    Put(d.assetBundleHash, Package(d.assetBundleName));
  }
  int PackageRequests() {
    int n = 0;
    for (const auto& r : requests)
      if (r != "AssetVersion.json") ++n;
    return n;
  }

  void Start() {
    result.reset();
    update->DownLoadAssetBundle([this](bool ok) { result = ok; });
  }
  // Frames until the update has answered or asks something.
  bool Run(int frames = 20000) {
    return ui.StepUntil(
        [&] {
          platform::Http::Shared().Wait(std::chrono::milliseconds(1));
          return result.has_value() || ui.IsActive(kComf) || ui.IsActive(kFailure);
        },
        frames);
  }

  // Taps a button of the open dialog and steps until the dialog is gone.
  bool Answer(const char* dialog, const char* button) {
    ui.Step(2);  // the busy indicator's mask goes in the frame after it is hidden
    if (!ui.Tap(std::string(dialog) + "/" + button)) return false;
    return ui.StepUntil([&] { return !ui.IsActive(dialog); });
  }

  support::UiDriver ui{app, frames};
  engine::Node* canvas = nullptr;
  DownLoadBundleManager* update = nullptr;
  engine::Text* text = nullptr;
  engine::Image* gauge = nullptr;
  AssetBundleHashDataList list;
  std::optional<bool> result;
};

TEST_F(DownLoadBundleManagerTest, FirstStartAsksWithTheSummedSizeDownloadsAndThenStoresTheList) {
  // No stored list: every entry fetched in advance is offered, whatever
  // lies in the cache folder; a left-over part file goes.
  PutPackage(Entry(0));
  Put("leftover.part", "half");
  Start();
  ASSERT_TRUE(Run());
  ASSERT_TRUE(ui.IsActive(kComf));
  const std::int64_t size =
      Entry(0).assetBundleSize + Entry(1).assetBundleSize + Entry(2).assetBundleSize;
  EXPECT_EQ(update->offeredSize(), size);
  EXPECT_EQ(ui.TextOf(std::string(kComf) + "/txtCapacity"), DialogDownLoadComf::CapacityText(size));
  EXPECT_FALSE(fs::exists(CacheFile("leftover.part")));
  EXPECT_FALSE(StoredTime());

  ASSERT_TRUE(Answer(kComf, "btnOK"));
  ASSERT_TRUE(Run());
  ASSERT_EQ(result, std::optional<bool>(true));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(Entry(i).assetBundleName);
    EXPECT_TRUE(AssetBundleUtility::IsFileExists(Entry(i).assetBundleName));
    EXPECT_EQ(ReadBytes(CacheFile(Entry(i).assetBundleHash)), Package(Entry(i).assetBundleName));
    EXPECT_EQ(Requests(Entry(i).assetBundleName), 1);
  }
  // Fetched only, not loaded; the on-demand package is not fetched.
  EXPECT_TRUE(store->downloadedAssetBundleDic.empty());
  EXPECT_EQ(Requests("voice_vlt_001_o"), 0);
  EXPECT_EQ(StoredTime(), std::optional<std::string>("v2"));
  EXPECT_TRUE(GameData::Instance().enableDownloadBundle);
  EXPECT_EQ(platform::Settings::Shared().GetInt("bundleDownLoad", -1), 1);
  EXPECT_EQ(text->text, DownLoadBundleManager::kCheckingText);
  EXPECT_FLOAT_EQ(gauge->fillAmount(), 1.0f);
  EXPECT_TRUE(PartFiles().empty());
}

TEST_F(DownLoadBundleManagerTest,
       TheSameTimeAsksNothingAndRegistersOnlyListedFilesOfTheListedSize) {
  Store(list);
  PutPackage(Entry(0));
  Put(Entry(1).assetBundleHash, Package(Entry(1).assetBundleName).substr(0, 100));  // cut short
  Put("foreign", "x");
  Put(Entry(2).assetBundleHash + ".part", "half");
  GameData::Instance().enableDownloadBundle = false;
  Start();
  ASSERT_TRUE(Run());
  ASSERT_EQ(result, std::optional<bool>(true));
  EXPECT_FALSE(ui.IsActive(kComf));
  EXPECT_EQ(PackageRequests(), 0);
  EXPECT_EQ(AssetBundleUtility::fileExists, std::vector<std::string>{Entry(0).assetBundleHash});
  EXPECT_TRUE(PartFiles().empty());
  // Nothing to fetch: downloads are on again, not saved here.
  EXPECT_TRUE(GameData::Instance().enableDownloadBundle);
  EXPECT_EQ(platform::Settings::Shared().GetInt("bundleDownLoad", -1), -1);
}

TEST_F(DownLoadBundleManagerTest, ANewTimeDeletesStaleFilesKeepsCachedOnesAndADeclineKeepsTheList) {
  AssetBundleHashDataList old = list;
  old.time = "v1";
  Store(old);
  PutPackage(Entry(0));                      // still listed: kept
  Put("0000stalehash", "old package");       // no longer listed
  Put(Entry(1).assetBundleHash, "damaged");  // listed, wrong size
  PutPackage(Entry(3));                      // on demand, cached
  Start();
  ASSERT_TRUE(Run());
  ASSERT_TRUE(ui.IsActive(kComf));
  EXPECT_EQ(update->offeredSize(), Entry(1).assetBundleSize + Entry(2).assetBundleSize);
  EXPECT_EQ(update->lstDownLoadFiles,
            (std::vector<std::string>{Entry(1).assetBundleName, Entry(2).assetBundleName}));
  EXPECT_TRUE(fs::exists(CacheFile(Entry(0).assetBundleHash)));
  EXPECT_TRUE(fs::exists(CacheFile(Entry(3).assetBundleHash)));
  EXPECT_FALSE(fs::exists(CacheFile("0000stalehash")));
  EXPECT_FALSE(fs::exists(CacheFile(Entry(1).assetBundleHash)));
  EXPECT_TRUE(fs::exists(CacheFile("AssetVersion.json")));
  EXPECT_TRUE(AssetBundleUtility::IsFileExists(Entry(0).assetBundleName));
  EXPECT_TRUE(AssetBundleUtility::IsFileExists(Entry(3).assetBundleName));

  ASSERT_TRUE(Answer(kComf, "btnCancel"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(result, std::optional<bool>(true));
  EXPECT_FALSE(GameData::Instance().enableDownloadBundle);
  EXPECT_EQ(platform::Settings::Shared().GetInt("bundleDownLoad", -1), 0);
  EXPECT_EQ(StoredTime(), std::optional<std::string>("v1"));
  EXPECT_EQ(PackageRequests(), 0);
}

TEST_F(DownLoadBundleManagerTest, AStoredListThatCannotBeReadCountsAsAbsent) {
  for (const std::string& stored : {std::string("not encrypted at all"), std::string()}) {
    SCOPED_TRACE(stored);
    Put("AssetVersion.json", stored);
    Start();
    ASSERT_TRUE(Run());
    ASSERT_TRUE(ui.IsActive(kComf));
    EXPECT_EQ(update->lstDownLoadFiles.size(), 3u);
    ASSERT_TRUE(Answer(kComf, "btnCancel"));
    EXPECT_TRUE(result.has_value());
  }
  // A stored list without "time" is as good as none.
  mallowfen::Utility::SaveCFile(AssetBundleUtility::LocalStorageFilePath("AssetVersion.json"),
                                R"({"assetBundleHashDatas":[]})", true);
  Start();
  ASSERT_TRUE(Run());
  EXPECT_TRUE(ui.IsActive(kComf));
}

TEST_F(DownLoadBundleManagerTest, AListThatCannotBeTakenShowsTheFailureAndTouchesNothing) {
  const std::string entry =
      R"({"assetBundleName":"a","assetBundleHash":"b","assetBundleSize":1,"download":true})";
  struct Case {
    const char* what;
    std::optional<std::string> text;  // none: the server answers 404
  };
  const Case cases[] = {
      {"404", std::nullopt},
      {"empty", std::string()},
      {"not json", std::string("<html>")},
      {"a name with a path",
       R"({"time":"v9","assetBundleHashDatas":[{"assetBundleName":"../x","assetBundleHash":"b"}]})"},
      {"a hash with a dot",
       R"({"time":"v9","assetBundleHashDatas":[{"assetBundleName":"a","assetBundleHash":"b.c"}]})"},
      {"a negative size",
       R"({"time":"v9","assetBundleHashDatas":[{"assetBundleName":"a","assetBundleHash":"b","assetBundleSize":-1}]})"},
      {"an entry not an object", R"({"time":"v9","assetBundleHashDatas":[)" + entry + R"(,7]})"},
  };
  AssetBundleHashDataList old = list;
  old.time = "v1";
  Store(old);
  Put("0000stalehash", "old package");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    served.erase("AssetVersion.json");
    missing.clear();
    if (c.text) {
      ServeListText(*c.text);
    } else {
      missing.insert("AssetVersion.json");
    }
    Start();
    ASSERT_TRUE(Run());
    ASSERT_TRUE(ui.IsActive(kFailure));
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(ui.TextOf(std::string(kFailure) + "/text_body"), DownLoadBundleManager::kFailureText);
    ASSERT_TRUE(Answer(kFailure, "btnOK"));
    EXPECT_EQ(result, std::optional<bool>(false));
    EXPECT_EQ(StoredTime(), std::optional<std::string>("v1"));
    EXPECT_TRUE(fs::exists(CacheFile("0000stalehash")));
    EXPECT_EQ(PackageRequests(), 0);
  }
}

TEST_F(DownLoadBundleManagerTest, AVersionListThatStopsArrivingFailsAfterAMinute) {
  // Not served: the request goes to a port that never answers.
  served.erase("AssetVersion.json");
  Start();
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(kFailure); }, 60 * 62));
  ASSERT_TRUE(Answer(kFailure, "btnOK"));
  EXPECT_EQ(result, std::optional<bool>(false));
}

TEST_F(DownLoadBundleManagerTest, AFailedPackageShowsTheFailureAndLeavesTheEarlierList) {
  AssetBundleHashDataList old = list;
  old.time = "v1";
  Store(old);
  served.erase(Entry(2).assetBundleName);
  missing.insert(Entry(2).assetBundleName);
  Start();
  ASSERT_TRUE(Run());
  ASSERT_TRUE(Answer(kComf, "btnOK"));
  ASSERT_TRUE(Run());
  ASSERT_TRUE(ui.IsActive(kFailure));
  ASSERT_TRUE(Answer(kFailure, "btnOK"));
  EXPECT_EQ(result, std::optional<bool>(false));
  // The list is stored only once everything of it is in place; what came
  // stays cached for the next start.
  EXPECT_EQ(StoredTime(), std::optional<std::string>("v1"));
  EXPECT_FALSE(fs::exists(CacheFile(Entry(2).assetBundleHash)));
  EXPECT_EQ(Requests(Entry(2).assetBundleName), 1);

  // The next start with the package back offers only it.
  missing.clear();
  Serve(Entry(2).assetBundleName);
  Start();
  ASSERT_TRUE(Run());
  ASSERT_TRUE(ui.IsActive(kComf));
  EXPECT_EQ(update->lstDownLoadFiles, std::vector<std::string>{Entry(2).assetBundleName});
  ASSERT_TRUE(Answer(kComf, "btnOK"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(result, std::optional<bool>(true));
  EXPECT_EQ(StoredTime(), std::optional<std::string>("v2"));
}

TEST(DownLoadBundleManagerProgress, TheLineShowsTheCeilingOfThePercentage) {
  const std::pair<float, const char*> cases[] = {
      {0.0f, "ダウンロード中... 0%"},
      {static_cast<float>(6 * 100.0 / 10), "ダウンロード中... 60%"},
      {33.4f, "ダウンロード中... 34%"},
      {99.01f, "ダウンロード中... 100%"},
      {100.0f, "ダウンロード中... 100%"},
  };
  for (const auto& [progress, expected] : cases)
    EXPECT_EQ(DownLoadBundleManager::ProgressText(progress), expected) << progress;
}

}  // namespace

namespace {

// The rejoin road skips the update: the match link's screens rebuild the
// store's index from the stored list and the cache folder.
TEST_F(DownLoadBundleManagerTest, TheRejoinRoadRegistersTheCachedPackagesOfTheStoredList) {
  Store(list);
  PutPackage(Entry(0));
  PutPackage(Entry(3));
  AssetBundleUtility::dicBundlHash.reset();
  AssetBundleUtility::ClearFileExists();
  AppMatchLinkScreens screens;
  screens.LoadOchimodoriAssetVersions();
  EXPECT_TRUE(AssetBundleUtility::IsFileExists(Entry(0).assetBundleName));
  EXPECT_TRUE(AssetBundleUtility::IsFileExists(Entry(3).assetBundleName));
  EXPECT_FALSE(AssetBundleUtility::IsFileExists(Entry(1).assetBundleName));
  EXPECT_EQ(AssetBundleUtility::GetBundleNameToHash(Entry(1).assetBundleName),
            Entry(1).assetBundleHash);
}

}  // namespace

namespace {

// The gauge follows the queue: with 10 packages queued and 4 of them still
// waiting (six may run here, and none finishes), it stands at 60%.
TEST_F(DownLoadBundleManagerTest, TheProgressFollowsTheQueue) {
  auto full = AssetBundleHashDataList::Parse(ReadBytes(PackageDir() / "AssetVersion.json"));
  ASSERT_TRUE(full);
  AssetBundleHashDataList ten;
  ten.time = "v3";
  for (const auto& d : full->assetBundleHashDatas)
    if (d.download && ten.assetBundleHashDatas.size() < 10) ten.assetBundleHashDatas.push_back(d);
  served.clear();  // every package request stays running
  ServeList(ten);
  store->maxDownLoadCount = 6;
  Start();
  ASSERT_TRUE(Run());
  ASSERT_TRUE(Answer(kComf, "btnOK"));
  ASSERT_TRUE(ui.StepUntil([&] { return store->downloading.size() == 6; }));
  ui.Step(2);
  EXPECT_EQ(store->GetDownLoadQueCount(), 4);
  EXPECT_EQ(text->text, "ダウンロード中... 60%");
  EXPECT_FLOAT_EQ(gauge->fillAmount(), 0.6f);
  EXPECT_FALSE(result.has_value());
}

// The favourite's voices are dropped when the update starts; once the
// update's list is stored, those of the home card's member (else the
// favourite) load, so that they can never fail the update.
TEST_F(DownLoadBundleManagerTest, TheUpdateDropsTheVoicesAndLoadsThoseOfTheHomeCardsMember) {
  AudioManager::SetOutput(AudioManager::Output::Offline);
  AudioManager* audio =
      &engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
  GameData& data = GameData::Instance();
  data._userData = std::make_shared<userData>();
  data._userData->memberId = 3;
  data._userData->oshiIdolCardHome = std::make_shared<userIdolCard>();
  data._userData->oshiIdolCardHome->memberId = 5;
  audio->LoadMemberVoice(3);
  Start();
  EXPECT_FALSE(audio->memberVoiceSet);
  ASSERT_TRUE(Run());
  ASSERT_TRUE(Answer(kComf, "btnOK"));
  EXPECT_FALSE(audio->memberVoiceSet) << "not while the update's packages come";
  ASSERT_TRUE(Run());
  EXPECT_EQ(result, std::optional<bool>(true));
  ASSERT_TRUE(audio->memberVoiceSet);
  EXPECT_EQ(audio->memberVoiceSet->memberId(), 5);
}

}  // namespace
