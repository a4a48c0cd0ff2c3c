// The intimacy rewards: rows by level, the level and missing experience,
// the voices (greeting, rewards, random lines) and the one package
// reference the popup may hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolIntimacyLv.h"
#include "data/model/Intimacy.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/AssetPackageDecoder.h"
#include "foundation/JSONObject.h"
#include "services/assets/AssetBundleHashDataList.h"
#include "services/assets/AssetBundleManager.h"
#include "services/assets/AssetBundleUtility.h"
#include "services/assets/BundleManager.h"
#include "social/intimacy/IntimacyIncentive.h"
#include "ui/PopupFixture.h"

namespace {

namespace fs = std::filesystem;

const std::string kPopup = "Canvas/MenuPopup/IntimacyIncentive/";
const std::string kVoices = "voice_vlt_001_o";

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class IntimacyIncentiveTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    // Levels 1 to 7: voice rewards at 1 (index 0), 3 (index 3), 5 (index 5)
    // and 6 (index 1), others not voices.
    auto table = std::make_shared<MstIdolIntimacyLvList>();
    table->ParseJSON(mallowfen::JSONObject::Create(R"([
      {"level":1,"rewardType":2,"rewardDescription":"あいさつ","voiceIndex":0},
      {"level":2,"rewardType":40,"rewardDescription":"アイコン","voiceIndex":2},
      {"level":3,"rewardType":2,"rewardDescription":"ボイス3","voiceIndex":3},
      {"level":4,"rewardType":20,"rewardDescription":"コイン","voiceIndex":4},
      {"level":5,"rewardType":2,"rewardDescription":"ボイス5","voiceIndex":5},
      {"level":6,"rewardType":2,"rewardDescription":"ボイス6","voiceIndex":1},
      {"level":7,"rewardType":20,"rewardDescription":"コイン","voiceIndex":7}])"));
    MasterData::Instance()->mstIdolIntimacyLvList = table;
    GameData::Instance().enableDownloadBundle = true;
    store = &AssetBundleManager::Ensure();
    BundleManager::Ensure();
    // The member's voice package in the cache, as a download leaves it.
    AssetBundleUtility::dicBundlHash.reset();
    AssetBundleUtility::dicBundlSize.clear();
    AssetBundleUtility::Init();
    const fs::path dir = fs::path(ASSETS_GENERATED_DIR) / "packages" / "android";
    auto list = AssetBundleHashDataList::Parse(ReadBytes(dir / "AssetVersion.json"));
    AssetBundleUtility::SetBundlDictionaries(*list);
    fs::create_directories(AssetBundleUtility::CacheFolder());
    const std::string file = AssetBundleUtility::GetBundleNameToHash(kVoices);
    std::ofstream(AssetBundleUtility::LocalStorageFilePath(file), std::ios::binary)
        << ReadBytes(dir / kVoices);
    AssetBundleUtility::AddFileExists(file);
  }
  void TearDown() override {
    engine::AssetPackageDecoder::WaitIdle();
    if (store) store->DownLoadInit();
    PopupFixture::TearDown();
  }

  IntimacyIncentive& Open(std::shared_ptr<Intimacy> intimacy, int memberId = 1) {
    popup = manager->AddChild(nullptr, IntimacyIncentiveTemplate());
    popup->ShowIntimacyIncentive(std::move(intimacy), memberId);
    return *popup;
  }
  static std::shared_ptr<Intimacy> Level(int level, int exp = 0, int maxExp = 100) {
    auto i = std::make_shared<Intimacy>();
    i->level = level;
    i->exp = exp;
    i->maxExp = maxExp;
    return i;
  }
  // Frames until the package's answer has been handed out.
  void Settle(int frames = 4) {
    for (int i = 0; i < frames; ++i) {
      engine::AssetPackageDecoder::WaitIdle();
      ui.Step();
    }
  }
  bool Loaded() {
    Settle(20);
    return popup && !popup->dicClip.empty();
  }
  // The package's holders; -1 when it is not loaded.
  int Count() {
    auto it = store->downloadedAssetBundleDic.find(kVoices);
    return it == store->downloadedAssetBundleDic.end() ? -1 : it->second->referencedCount;
  }
  std::string RowPart(int i, const std::string& part) {
    return kPopup + "scroll/content/item" + std::to_string(i) + "/btnRow/" + part;
  }
  bool Plays(int voice) {
    auto it = popup->dicClip.find(voice);
    return it != popup->dicClip.end() && popup->clip == it->second && audio->IsPlaying(it->second);
  }

  AssetBundleManager* store = nullptr;
  IntimacyIncentive* popup = nullptr;
};

TEST_F(IntimacyIncentiveTest, RowsUnlockUpToThePlayersLevelWithLevelAndExperience) {
  Open(Level(5, 380, 500));
  ui.Step();
  for (int i = 0; i < 7; ++i) {
    const bool locked = i + 1 > 5;
    EXPECT_EQ(ui.IsActive(RowPart(i, "goLocked")), locked) << i;
    EXPECT_EQ(ui.IsActive(RowPart(i, "goUnLock")), !locked) << i;
    EXPECT_EQ(ui.TextOf(RowPart(i, "txtLevel")), "Lv." + std::to_string(i + 1));
  }
  EXPECT_EQ(ui.TextOf(RowPart(2, "txtIncentive")), "ボイス3");
  EXPECT_EQ(ui.SpriteName(RowPart(0, "imgIncentive")), "iconItem/icon_shinmitudo_02");
  EXPECT_EQ(ui.TextOf(kPopup + "txtLevel"), "Lv.5");
  EXPECT_EQ(ui.TextOf(kPopup + "txtExp"), "120 Exp");
}

TEST_F(IntimacyIncentiveTest, WithoutIntimacyOrPastTheLevelsEnd) {
  struct Case {
    std::shared_ptr<Intimacy> intimacy;
    const char* level;
    const char* exp;
  };
  for (const Case& c :
       {Case{nullptr, "Lv.1", "0 Exp"}, Case{Level(7, 600, 500), "Lv.7", "0 Exp"}}) {
    IntimacyIncentive& p = Open(c.intimacy);
    ui.Step();
    EXPECT_EQ(ui.TextOf(kPopup + "txtLevel"), c.level);
    EXPECT_EQ(ui.TextOf(kPopup + "txtExp"), c.exp);
    p.Close();
    Settle();
  }
}

TEST_F(IntimacyIncentiveTest, GreetingOnceLoadedThenRowsPlayTheirVoices) {
  IntimacyIncentive& p = Open(Level(5));
  ASSERT_TRUE(Loaded());
  EXPECT_EQ(p.dicClip.size(), p.voiceIds.size());
  EXPECT_TRUE(Plays(35));
  ui.Step(5);
  EXPECT_EQ(p.clip, p.dicClip[35]) << "the greeting plays once";

  // Index 3 plays voice 45.
  ASSERT_TRUE(ui.Tap(RowPart(2, "txtLevel")));
  EXPECT_TRUE(Plays(45));
  // A row that is not a voice and a locked voice row play nothing.
  audio->StopSE();
  ASSERT_TRUE(ui.Tap(RowPart(3, "txtLevel")));
  ASSERT_TRUE(ui.Tap(RowPart(5, "txtLevel")));
  EXPECT_EQ(p.clip, p.dicClip[45]);
  EXPECT_FALSE(audio->IsPlaying(p.clip));

  // Index 0: one of 37 to 42 from the popup's random source.
  std::vector<std::pair<int, int>> asked;
  p.randomRange = [&asked](int lo, int hi) {
    asked.push_back({lo, hi});
    return hi - 1;
  };
  ASSERT_TRUE(ui.Tap(RowPart(0, "txtLevel")));
  EXPECT_TRUE(Plays(41));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], std::make_pair(37, 42));
}

TEST_F(IntimacyIncentiveTest, TheDefaultRandomSourceStaysInTheSixLines) {
  IntimacyIncentive& p = Open(Level(1));
  ASSERT_TRUE(Loaded());
  for (int i = 0; i < 30; ++i) {
    p.OnClickVoice(0);
    ASSERT_NE(p.clip, nullptr);
    int voice = 0;
    for (const auto& [id, clip] : p.dicClip)
      if (clip == p.clip) voice = id;
    EXPECT_GE(voice, 37);
    EXPECT_LE(voice, 42);
  }
}

TEST_F(IntimacyIncentiveTest, ClosingStopsTheGreeting) {
  IntimacyIncentive& p = Open(Level(1));
  ASSERT_TRUE(Loaded());
  ASSERT_TRUE(Plays(35));
  auto greeting = p.clip;
  ASSERT_TRUE(ui.Tap(kPopup + "btnClose"));
  EXPECT_FALSE(audio->IsPlaying(greeting));
}

// The popup gives back only the reference it got: closed before the
// package arrives, after it arrived, or with no package to be had, the
// package's holders are back to what they were; another holder's reference
// (Home's voices) is never taken.
TEST_F(IntimacyIncentiveTest, PackageHoldersAreBackToTheirStartAfterClosing) {
  // Closed before the package arrives.
  ASSERT_EQ(Count(), -1);
  Open(Level(1)).Close();
  Settle(8);
  EXPECT_EQ(Count(), -1);
  EXPECT_TRUE(popup == nullptr || ui.Find("Canvas/MenuPopup/IntimacyIncentive") == nullptr);

  // Closed after it arrived.
  Open(Level(1));
  ASSERT_TRUE(Loaded());
  EXPECT_EQ(Count(), 1);
  popup->Close();
  ui.Step();
  EXPECT_EQ(Count(), -1);

  // Another holder keeps its reference through the popup's life.
  bool held = false;
  BundleManager::Instance()->LoadAssetBundle(
      kVoices, [&](DownloadedAssetBundlePtr b) { held = b != nullptr; });
  Settle();
  ASSERT_TRUE(held);
  ASSERT_EQ(Count(), 1);
  Open(Level(1));
  ASSERT_TRUE(Loaded());
  EXPECT_EQ(Count(), 2);
  manager->CloseAll();
  ui.Step();
  EXPECT_EQ(Count(), 1);

  // No package to be had: nothing is released on close.
  GameData::Instance().enableDownloadBundle = false;
  Open(Level(1));
  Settle();
  EXPECT_TRUE(popup->assetBundleName.empty());
  popup->Close();
  ui.Step();
  EXPECT_EQ(Count(), 1) << "the other holder's reference stays";
}

}  // namespace
