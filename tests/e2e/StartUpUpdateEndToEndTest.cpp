// The start-up update of the asset packages against the reference server's
// asset files (`refserver --assets` over a copy of generated packages whose
// "AssetVersion.json" the test rewrites between starts).
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "RefServerProcess.h"
#include "ServedPackages.h"
#include "app/DownLoadBundleManager.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstUrl.h"
#include "data/model/userData.h"
#include "engine/canvas/Canvas.h"
#include "engine/scene/App.h"
#include "engine/scene/FrameDriver.h"
#include "engine/scene/SceneManager.h"
#include "foundation/JSONObject.h"
#include "foundation/Utility.h"
#include "platform/Http.h"
#include "platform/Settings.h"
#include "platform/TempDir.h"
#include "services/assets/AssetBundleManager.h"
#include "services/assets/AssetBundleUtility.h"
#include "services/audio/AudioManager.h"
#include "support/TestSecrets.h"
#include "support/UiDriver.h"
#include "ui/DialogDownLoadComf.h"
#include "ui/PopupLayer.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kComf = "Canvas/MenuPopup/DialogDownLoadComf";
constexpr const char* kFailure = "Canvas/MenuPopup/DialogOK";

using e2e::ReadBytes;
using e2e::Sha256Hex;

class StartUpUpdateEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
#if !defined(REFSERVER_PATH) || !defined(ASSETS_GENERATED_DIR)
    GTEST_SKIP() << "refserver or the generated packages are not built";
#else
    generated = fs::path(ASSETS_GENERATED_DIR) / "packages" / "android";
    served = tmp.path() / "assets" / "android";
    // Eight packages of the generator: six fetched in advance, two on demand.
    list = e2e::CopyGeneratedPackages(generated, served, [](const auto& d, const auto& sofar) {
      return sofar.assetBundleHashDatas.size() < 8 && d.assetBundleSize <= 400000;
    });
    for (std::size_t i = 0; i < list.assetBundleHashDatas.size(); ++i)
      list.assetBundleHashDatas[i].download = i < 6;
    ASSERT_EQ(list.assetBundleHashDatas.size(), 8u);
    list.time = "t1";
    Publish(list);

    std::string error;
    ASSERT_TRUE(e2e::StartAssetServer(server, tmp.path(), &error)) << error;
    support::UseFilePassPhrase("start-up-update-pass");
    support::UseIv("0123456789abcdef");
    platform::Settings::Install(platform::Settings::OpenInMemory());
    GameData::ResetInstance();
    app = std::make_unique<engine::App>(engine::AppOptions{});
    frames = std::make_unique<engine::FrameDriver>(*app);
    ui = std::make_unique<support::UiDriver>(*app, *frames);
    AssetBundleUtility::dicBundlHash.reset();
    AssetBundleUtility::dicBundlSize.clear();
    store = &AssetBundleManager::Ensure();
    engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();
    PopupLayer::Build(canvas);
    update = &engine::SceneManager::CreateRoot("Title").AddComponent<DownLoadBundleManager>();
#endif
  }

  void TearDown() override {
    if (store) store->DownLoadInit();
    ui.reset();
    frames.reset();
    app.reset();
    platform::Http::Install(std::make_unique<platform::Http>());
    GameData::ResetInstance();
    platform::Settings::Install(platform::Settings::OpenInMemory());
    server.Stop();
  }

  void Publish(const AssetBundleHashDataList& l) {
    std::ofstream(served / "AssetVersion.json", std::ios::trunc) << l.ToJson();
  }
  const AssetBundleHashData& Entry(std::size_t i) const {
    return list.assetBundleHashDatas[i];
  }
  std::int64_t AdvanceSize(const AssetBundleHashDataList& l) const {
    std::int64_t size = 0;
    for (const auto& d : l.assetBundleHashDatas)
      if (d.download) size += d.assetBundleSize;
    return size;
  }

  // Requests of the served files, by name ("AssetVersion.json" included).
  std::map<std::string, int> FileRequests() {
    std::map<std::string, int> counts;
    auto log = nlohmann::json::parse(server.Admin("GET", "files"), nullptr, false);
    if (log.is_array())
      for (const auto& f : log) {
        std::string path = f.value("path", "");
        path = path.substr(0, path.find('?'));
        ++counts[path.substr(path.rfind('/') + 1)];
      }
    return counts;
  }
  int PackageRequests() {
    int n = 0;
    for (const auto& [name, count] : FileRequests())
      if (name != "AssetVersion.json") n += count;
    return n;
  }

  std::vector<std::string> CacheFiles() {
    std::vector<std::string> names;
    if (fs::exists(AssetBundleUtility::CacheFolder()))
      for (const auto& e : fs::directory_iterator(AssetBundleUtility::CacheFolder()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  void Start() {
    result.reset();
    update->DownLoadAssetBundle([this](bool ok) { result = ok; });
  }
  // Frames until the update answers or asks; frames spent waiting for the
  // server do not count.
  bool Run(int maxFrames = 6000) {
    for (int i = 0; i < maxFrames;) {
      ui->Step();
      if (result || ui->IsActive(kComf) || ui->IsActive(kFailure)) return true;
      if (platform::Http::Shared().RunningCount() > 0) {
        platform::Http::Shared().Wait(std::chrono::milliseconds(2));
      } else {
        ++i;
      }
    }
    return false;
  }
  bool Answer(const char* dialog, const char* button) {
    ui->Step(2);  // the busy indicator's mask goes in the frame after it is hidden
    if (!ui->Tap(std::string(dialog) + "/" + button)) return false;
    return ui->StepUntil([&] { return !ui->IsActive(dialog); });
  }

  platform_test::TempDir tmp;
  e2e::RefServerProcess server;
  fs::path generated;
  fs::path served;
  AssetBundleHashDataList list;
  std::unique_ptr<engine::App> app;
  std::unique_ptr<engine::FrameDriver> frames;
  std::unique_ptr<support::UiDriver> ui;
  AssetBundleManager* store = nullptr;
  DownLoadBundleManager* update = nullptr;
  std::optional<bool> result;
};

TEST_F(StartUpUpdateEndToEnd,
       FirstStartDownloadsTheSameTimeFetchesNothingANewTimeKeepsWhatIsCached) {
  // First start: the question with the summed size, then the downloads.
  Start();
  ASSERT_TRUE(Run());
  ASSERT_TRUE(ui->IsActive(kComf));
  EXPECT_EQ(update->offeredSize(), AdvanceSize(list));
  // The dialog says the list's total in tenths of a megabyte.
  EXPECT_EQ(ui->TextOf(std::string(kComf) + "/txtCapacity"),
            DialogDownLoadComf::CapacityText(AdvanceSize(list)));
  ASSERT_TRUE(Answer(kComf, "btnOK"));
  ASSERT_TRUE(Run());
  ASSERT_EQ(result, std::optional<bool>(true));
  std::vector<std::string> expected = {"AssetVersion.json"};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(Entry(i).assetBundleName);
    EXPECT_TRUE(AssetBundleUtility::IsFileExists(Entry(i).assetBundleName));
    EXPECT_EQ(
        Sha256Hex(ReadBytes(AssetBundleUtility::LocalStorageFilePath(Entry(i).assetBundleHash))),
        Entry(i).assetBundleHash);
    expected.push_back(Entry(i).assetBundleHash);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(CacheFiles(), expected);
  EXPECT_EQ(PackageRequests(), 6);

  // Same "time": no question, no package fetched, everything registered.
  Start();
  ASSERT_TRUE(Run());
  EXPECT_EQ(result, std::optional<bool>(true));
  EXPECT_EQ(PackageRequests(), 6);
  EXPECT_EQ(FileRequests()["AssetVersion.json"], 2);
  for (int i = 0; i < 6; ++i)
    EXPECT_TRUE(AssetBundleUtility::IsFileExists(Entry(i).assetBundleName));

  // New "time": package 0 is dropped from the list (its file goes), package
  // 6 is now fetched in advance (the only one offered), the rest stay.
  AssetBundleHashDataList next = list;
  next.time = "t2";
  next.assetBundleHashDatas.erase(next.assetBundleHashDatas.begin());
  next.assetBundleHashDatas[5].download = true;  // was entry 6
  Publish(next);
  Start();
  ASSERT_TRUE(Run());
  ASSERT_TRUE(ui->IsActive(kComf));
  EXPECT_EQ(update->lstDownLoadFiles, std::vector<std::string>{Entry(6).assetBundleName});
  EXPECT_EQ(update->offeredSize(), Entry(6).assetBundleSize);
  EXPECT_FALSE(fs::exists(AssetBundleUtility::LocalStorageFilePath(Entry(0).assetBundleHash)));
  ASSERT_TRUE(Answer(kComf, "btnOK"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(result, std::optional<bool>(true));
  EXPECT_EQ(PackageRequests(), 7);
  EXPECT_EQ(FileRequests()[Entry(6).assetBundleName], 1);
  auto stored = AssetBundleUtility::LoadLocalVersionList();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->time, "t2");
}

TEST_F(StartUpUpdateEndToEnd, ADeclineSwitchesDownloadsOffAndKeepsTheStoredList) {
  AssetBundleHashDataList old = list;
  old.time = "t0";
  AssetBundleUtility::Init();
  AssetBundleUtility::SaveLocalVersionList(old);
  Start();
  ASSERT_TRUE(Run());
  ASSERT_TRUE(Answer(kComf, "btnCancel"));
  EXPECT_EQ(result, std::optional<bool>(true));
  EXPECT_EQ(platform::Settings::Shared().GetInt("bundleDownLoad", -1), 0);
  EXPECT_FALSE(GameData::Instance().enableDownloadBundle);
  auto stored = AssetBundleUtility::LoadLocalVersionList();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->time, "t0");
  EXPECT_EQ(PackageRequests(), 0);
}

TEST_F(StartUpUpdateEndToEnd, AMissingVersionListShowsTheFailureAndAnswersFalse) {
  server.Admin("POST", "fileFault", {{"path", "AssetVersion.json"}, {"fault", "404"}});
  Start();
  ASSERT_TRUE(Run());
  ASSERT_TRUE(ui->IsActive(kFailure));
  EXPECT_FALSE(result.has_value());
  ASSERT_TRUE(Answer(kFailure, "btnOK"));
  EXPECT_EQ(result, std::optional<bool>(false));
  EXPECT_EQ(PackageRequests(), 0);
}

}  // namespace

namespace {

// A version list past 8 MiB is not taken, even when it would parse.
TEST_F(StartUpUpdateEndToEnd, AVersionListPastTheCapIsAFailure) {
  std::string text = list.ToJson();
  text.insert(text.size() - 1, std::string((8u << 20) + 16, ' '));
  ASSERT_TRUE(AssetBundleHashDataList::Parse(text));
  std::ofstream(served / "AssetVersion.json", std::ios::trunc) << text;
  Start();
  ASSERT_TRUE(Run());
  ASSERT_TRUE(ui->IsActive(kFailure));
  ASSERT_TRUE(Answer(kFailure, "btnOK"));
  EXPECT_EQ(result, std::optional<bool>(false));
  EXPECT_EQ(PackageRequests(), 0);
}

}  // namespace

namespace {

// The favourite member's voices are loaded beside the update, not as a part
// of it: a voice package that is missing (not listed, not served) or one
// fetched on demand does not decide the update's answer, on the first or a
// later update of one run.
TEST_F(StartUpUpdateEndToEnd, TheFavouriteMembersVoiceDoesNotDecideTheUpdate) {
  // Member 3's outside voices are served and listed, fetched on demand;
  // member 77 has none at all.
  AssetBundleHashDataList withVoice = list;
  {
    const fs::path voice = generated / "voice_vlt_003_o";
    ASSERT_TRUE(fs::exists(voice));
    fs::copy_file(voice, served / "voice_vlt_003_o");
    auto full = AssetBundleHashDataList::Parse(ReadBytes(generated / "AssetVersion.json"));
    ASSERT_TRUE(full);
    for (auto d : full->assetBundleHashDatas)
      if (d.assetBundleName == "voice_vlt_003_o") {
        d.download = false;
        withVoice.assetBundleHashDatas.push_back(d);
      }
    ASSERT_EQ(withVoice.assetBundleHashDatas.size(), 9u);
  }
  Publish(withVoice);
  AudioManager::SetOutput(AudioManager::Output::Offline);
  AudioManager& audio =
      engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
  auto& user = GameData::Instance()._userData;
  ASSERT_TRUE(user);

  // A returning player whose member has no voice package: the first update
  // of the run, with downloads.
  user->memberId = 77;
  Start();
  ASSERT_TRUE(Run());
  ASSERT_TRUE(ui->IsActive(kComf));
  ASSERT_TRUE(Answer(kComf, "btnOK"));
  ASSERT_TRUE(Run());
  EXPECT_FALSE(ui->IsActive(kFailure));
  ASSERT_EQ(result, std::optional<bool>(true));
  ASSERT_TRUE(AssetBundleUtility::LoadLocalVersionList());

  // A second update of the run, nothing to fetch: neither the missing voice
  // nor the one fetched on demand fails it, and the voice still arrives.
  for (int member : {77, 3}) {
    SCOPED_TRACE(member);
    user->memberId = member;
    Start();
    ASSERT_TRUE(Run());
    EXPECT_FALSE(ui->IsActive(kFailure));
    EXPECT_EQ(result, std::optional<bool>(true));
  }
  ASSERT_TRUE(ui->StepUntil([&] {
    if (platform::Http::Shared().RunningCount() > 0)
      platform::Http::Shared().Wait(std::chrono::milliseconds(2));
    return AssetBundleUtility::IsFileExists("voice_vlt_003_o");
  }));
  ASSERT_TRUE(audio.memberVoiceSet);
  EXPECT_EQ(audio.memberVoiceSet->memberId(), 3);
  // And the update after that is well too.
  Start();
  ASSERT_TRUE(Run());
  EXPECT_FALSE(ui->IsActive(kFailure));
  EXPECT_EQ(result, std::optional<bool>(true));
}

}  // namespace
