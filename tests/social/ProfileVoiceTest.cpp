// The profile's member voice from the generator's real voice package: the
// package's references go back to where they started however the profile
// is closed, before or after the voice arrived.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "data/model/userData.h"
#include "engine/canvas/Canvas.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/WorkerPool.h"
#include "services/AssetStoreFixture.h"
#include "services/audio/AudioManager.h"
#include "social/profile/Profile.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"

namespace {

constexpr const char* kVoice = "voice_vlt_007_o";

// The voice package is put in the cache and loaded through the real asset store. Each test notes
// the reference count before it opens the profile and compares with that afterwards, so a
// reference held from elsewhere does not disturb the result.
class ProfileVoiceTest : public services_test::AssetStoreTest {
 protected:
  void SetUp() override {
    AssetStoreTest::SetUp();
    AudioManager::SetOutput(AudioManager::Output::Offline);
    audio = &engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
    UseList({kVoice});
    Cache(kVoice, Package(kVoice));
    MasterData& m = *MasterData::Instance();
    // The master data is shared by the whole process, so TearDown puts this list back for the
    // tests that follow.
    savedMembers = m.mstIdolMemberList;
    m.mstIdolMemberList = std::make_shared<MstIdolMemberList>();
    // Member 7 is the one whose voice is kVoice; member 8 is graduated and must not ask for any.
    for (auto [id, graduate] : {std::pair{7, false}, std::pair{8, true}}) {
      auto member = std::make_shared<MstIdolMember>();
      member->memberId = id;
      member->isGraduate = graduate;
      m.mstIdolMemberList->push_back(member);
    }
    GameData::Instance()._userData = std::make_shared<userData>();
    GameData::Instance()._userData->memberId = 7;
    engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
    canvas.AddComponent<engine::Canvas>();
    manager = &PopupLayer::Build(canvas).menuPopup;
  }
  void TearDown() override {
    MasterData::Instance()->mstIdolMemberList = savedMembers;
    AssetStoreTest::TearDown();
  }
  // The condition is checked before each frame and once more after the last. Decoding and worker
  // jobs are drained before stepping, so their results are ready for that frame. A condition that
  // stays false makes this a plain wait of exactly most frames.
  bool Until(const std::function<bool()>& done, int most = 120) {
    for (int i = 0; i < most; ++i) {
      if (done()) return true;
      engine::AssetPackageDecoder::WaitIdle();
      engine::WorkerPool::Shared().WaitIdle();
      frames.Step();
    }
    return done();
  }
  // A package without an entry in the dictionary counts as zero references, so Count is asked only
  // for one that is there.
  int Refs(const std::string& name) {
    return store->downloadedAssetBundleDic.count(name) ? Count(name) : 0;
  }
  // Adds the popup straight from its template, without a registered callback, and therefore has to
  // call SetData itself.
  Profile* Open() {
    Profile* p = manager->AddChild(nullptr, ProfileTemplate(), "Profile");
    if (p) p->SetData();
    return p;
  }

  std::shared_ptr<MstIdolMemberList> savedMembers;
  AudioManager* audio = nullptr;
  MenuPopup* manager = nullptr;
};

TEST_F(ProfileVoiceTest, TheVoiceIsReleasedWhenTheProfileClosesAfterItCame) {
  const int start = Refs(kVoice);
  Profile* p = Open();
  ASSERT_TRUE(p);
  ASSERT_TRUE(Until([&] { return p->voice != nullptr; }));
  EXPECT_EQ(p->assetBundleName, kVoice);
  // The open profile holds exactly one reference of its own.
  EXPECT_EQ(Refs(kVoice), start + 1);
  p->OnTapMember();
  EXPECT_TRUE(audio->IsPlaying(p->voice));
  p->OnClose();
  Until([] { return false; }, 10);
  EXPECT_EQ(Refs(kVoice), start);
}

TEST_F(ProfileVoiceTest, AVoiceArrivingAfterTheCloseIsReleasedAtOnce) {
  const int start = Refs(kVoice);
  Profile* p = Open();
  ASSERT_TRUE(p);
  p->OnClose();  // before the package could answer
  // Thirty frames let the load finish with nobody waiting for it. A voice that was kept would
  // leave the count at start + 1.
  Until([] { return false; }, 30);
  EXPECT_EQ(Refs(kVoice), start);
}

TEST_F(ProfileVoiceTest, AGraduatedFavouriteLoadsNoVoice) {
  GameData::Instance()._userData->memberId = 8;
  const int start = Refs(kVoice);
  Profile* p = Open();
  ASSERT_TRUE(p);
  // Waits as long as a load would need, so that a voice requested by mistake would be seen below.
  Until([] { return false; }, 30);
  EXPECT_TRUE(p->isGraduate);
  EXPECT_FALSE(p->voice);
  EXPECT_EQ(Refs(kVoice), start);
  p->OnClose();
}

}  // namespace
