/*
 * Follows package and asset requests through BundleManager and the store behind it, from the call
 * to the callback. A test installs a version list, puts packages in the cache or has them served,
 * makes its requests and then steps frames, since answers arrive during frames; a request that is
 * refused outright is answered inside the call. The results are read from the callbacks and from
 * the store's loading and downloadedAssetBundleDic maps. LoadAssetBundle leaves the caller with a
 * reference to give back through UnloadAssetBundle, whereas LoadAsset gives its own back once the
 * callback has run.
 */
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "services/AssetStoreFixture.h"

namespace services_test {
namespace {

using BundleManagerTest = AssetStoreTest;

// An empty component that serves as the owner of a request, so that a test can destroy it while
// the request is still running.
struct Holder : engine::Component {};

TEST_F(BundleManagerTest, TwoRequestsShareOneFileLoadAndHoldTwoReferences) {
  UseList({"iconface0000"});
  Cache("iconface0000", Package("iconface0000"));
  std::vector<DownloadedAssetBundlePtr> got;
  int calls = 0;
  for (int i = 0; i < 2; ++i)
    loader->LoadAssetBundle("iconface0000", [&](DownloadedAssetBundlePtr r) {
      ++calls;
      got.push_back(r);
    });
  // No frame has run yet, so both requests are pending; the second joined the load of the first
  // instead of starting another.
  EXPECT_EQ(store->loading.size(), 1u);
  Settle();
  ASSERT_EQ(calls, 2);
  ASSERT_TRUE(got[0]);
  EXPECT_EQ(got[0], got[1]);
  EXPECT_EQ(got[0]->referencedCount, 2);
  EXPECT_TRUE(got[0]->assetBundle->Find("icon_11"));
  loader->UnloadAssetBundle("iconface0000");
  EXPECT_EQ(Count("iconface0000"), 1);
  // The second release takes the count from 1 to 0, and at 0 the package leaves the map.
  loader->UnloadAssetBundle("iconface0000");
  EXPECT_FALSE(store->downloadedAssetBundleDic.count("iconface0000"));
  loader->UnloadAssetBundle("iconface0000");  // not loaded: nothing
}

TEST_F(BundleManagerTest, AnAssetOutlivesThePackageItCameFrom) {
  UseList({"iconface1000"});
  Cache("iconface1000", Package("iconface1000"));
  engine::SpritePtr sprite;
  bool answered = false;
  // The asset is asked for in upper case and found under its lower-case name, so the lookup
  // ignores case.
  loader->LoadAsset<engine::Sprite>("iconface1000", "ICON_10000012", [&](engine::SpritePtr s) {
    answered = true;
    sprite = s;
    EXPECT_EQ(Count("iconface1000"), 1);  // held while the callback runs
  });
  Settle(6);
  ASSERT_TRUE(answered);
  ASSERT_TRUE(sprite);
  // The package is already gone here, while the sprite still has its texture: the asset must not
  // depend on the package staying loaded.
  EXPECT_FALSE(store->downloadedAssetBundleDic.count("iconface1000"));
  ASSERT_TRUE(sprite->texture);
  EXPECT_GT(sprite->rect.width, 0);
  EXPECT_EQ(sprite->name, "icon_10000012");

  // Untyped and the other kinds: a missing asset answers none and lets go.
  BundleAssetPtr missingAsset = std::make_shared<BundleAsset>();
  // The result starts as a non-null asset, so finding it null later proves that the callback ran
  // and delivered none.
  loader->LoadAsset("iconface1000", "no_such_icon", engine::AssetKind::Sprite,
                    [&](BundleAssetPtr a) { missingAsset = a; });
  std::shared_ptr<engine::AudioClip> clip = nullptr;
  bool clipAnswered = false;
  loader->LoadAsset<engine::AudioClip>("iconface1000", "icon_10000012",
                                       [&](std::shared_ptr<engine::AudioClip> c) {
                                         clipAnswered = true;
                                         clip = c;
                                       });
  Settle(6);
  EXPECT_FALSE(missingAsset);
  EXPECT_TRUE(clipAnswered);
  EXPECT_FALSE(clip);  // a picture is no clip
  EXPECT_FALSE(store->downloadedAssetBundleDic.count("iconface1000"));
}

TEST_F(BundleManagerTest, SpritesKeepTheirBorderAndVoicesComeAsClips) {
  UseList({"iconsyougou", "voice_vlt_001_o"});
  Cache("iconsyougou", Package("iconsyougou"));
  Cache("voice_vlt_001_o", Package("voice_vlt_001_o"));
  engine::SpritePtr title;
  std::shared_ptr<engine::AudioClip> voice;
  BundleAssetPtr untyped;
  loader->LoadAsset<engine::Sprite>("iconsyougou", "syougou_icon_1",
                                    [&](engine::SpritePtr s) { title = s; });
  // This request and the next one use the same package, one typed and one untyped. Each takes and
  // returns its own reference, which is why the map must be empty at the end.
  loader->LoadAsset<engine::AudioClip>("voice_vlt_001_o", "vlt_001_4",
                                       [&](std::shared_ptr<engine::AudioClip> c) { voice = c; });
  loader->LoadAsset("voice_vlt_001_o", "vlt_001_27", engine::AssetKind::Audio,
                    [&](BundleAssetPtr a) { untyped = a; });
  Settle(8);
  ASSERT_TRUE(title);
  EXPECT_EQ(title->rect.width, 320);
  EXPECT_EQ(title->rect.height, 64);
  EXPECT_EQ(title->border, (std::array<float, 4>{24, 12, 24, 12}));
  ASSERT_TRUE(voice);
  EXPECT_GT(voice->length(), 0);
  ASSERT_TRUE(untyped);
  EXPECT_EQ(untyped->kind, engine::AssetKind::Audio);
  EXPECT_TRUE(untyped->clip);
  EXPECT_TRUE(store->downloadedAssetBundleDic.empty());
}

TEST_F(BundleManagerTest, DataAssetsComeAsBytes) {
  UseList({"android"});
  Cache("android", Package("android"));
  std::shared_ptr<std::vector<std::uint8_t>> bytes;
  // Asking for a byte vector selects the raw data of the asset, with no decoding into a picture or
  // a clip.
  loader->LoadAsset<std::vector<std::uint8_t>>(
      "android", "AssetBundleManifest",
      [&](std::shared_ptr<std::vector<std::uint8_t>> b) { bytes = b; });
  Settle(6);
  ASSERT_TRUE(bytes);
  EXPECT_NE(std::string(bytes->begin(), bytes->end()).find("\"packages\""), std::string::npos);
  bool manifest = false;
  // Loads the manifest into the store, as a map that can be searched by package name.
  loader->LoadAssetBundleManifest([&](bool ok) { manifest = ok; });
  Settle(8);
  EXPECT_TRUE(manifest);
  ASSERT_TRUE(store->assetBundleManifest);
  EXPECT_TRUE(store->assetBundleManifest->count("iconface0000"));
}

TEST_F(BundleManagerTest, SoundPackagesStayLoadedAtCountZero) {
  // The bytes are those of a picture package stored under a sound name, so staying loaded depends
  // on the name and not on the content. No list is installed, so the name is also the file name.
  Cache("sound_se", Package("iconface0000"));
  DownloadedAssetBundlePtr got;
  loader->LoadAssetBundle("sound_se", [&](DownloadedAssetBundlePtr r) { got = r; });
  Settle();
  ASSERT_TRUE(got);
  loader->UnloadAssetBundle("sound_se");
  // Count gives -1000 for a package that is not in the map, so 0 means that it is still loaded
  // with no holder. Passing true to the store's own unload then removes it.
  EXPECT_EQ(Count("sound_se"), 0);
  store->UnloadAssetBundle("sound_se", true);
  EXPECT_FALSE(store->downloadedAssetBundleDic.count("sound_se"));
}

TEST_F(BundleManagerTest, AnswersNoneAtOnceWhenItMayNotLoad) {
  Cache("iconface0000", Package("iconface0000"));
  struct Case {
    const char* what;
    bool downloads;
    std::string name;
  };
  for (const Case& c :
       {Case{"downloads off", false, "iconface0000"},
        Case{"a path for a name", true, "../iconface0000"}, Case{"an empty name", true, ""}}) {
    GameData::Instance().enableDownloadBundle = c.downloads;
    int calls = 0;
    // An empty answer adds 1 and a real one adds 100, so the 3 expected below means three empty
    // answers; a single package let through would make it 102.
    loader->LoadAssetBundle(c.name, [&](DownloadedAssetBundlePtr r) { calls += r ? 100 : 1; });
    loader->LoadAsset(c.name, "icon_11", engine::AssetKind::Sprite,
                      [&](BundleAssetPtr a) { calls += a ? 100 : 1; });
    loader->LoadAsset<engine::Sprite>(c.name, "icon_11",
                                      [&](engine::SpritePtr s) { calls += s ? 100 : 1; });
    EXPECT_EQ(calls, 3) << c.what;  // in the same call
  }
  // The refused requests must leave nothing behind, neither a running load nor a queued download.
  EXPECT_TRUE(store->loading.empty());
  EXPECT_EQ(store->GetDownLoadQueCount(), 0);
  GameData::Instance().enableDownloadBundle = true;
  loader->LoadAssetBundle("iconface0000", nullptr);  // no callback: nothing at all
  loader->LoadAsset("iconface0000", "icon_11", engine::AssetKind::Sprite, nullptr);
  EXPECT_TRUE(store->loading.empty());
}

TEST_F(BundleManagerTest, DownloadsAPackageFirstAndAnswersNoneForOneTheServerLacks) {
  UseList({"iconface0000", "iconface1000"});
  Serve("iconface0000");
  missing.insert("iconface1000");
  DownloadedAssetBundlePtr got;
  bool lackingAnswered = false;
  BundleAssetPtr lacking = std::make_shared<BundleAsset>();
  loader->LoadAssetBundle("iconface0000", [&](DownloadedAssetBundlePtr r) { got = r; });
  loader->LoadAsset("iconface1000", "icon_10000001", engine::AssetKind::Sprite,
                    [&](BundleAssetPtr a) {
                      lackingAnswered = true;
                      lacking = a;
                    });
  // Here the package must be downloaded before it can be decoded, so the test steps until both
  // answers are in, for 60 frames at most.
  ASSERT_TRUE(frames.StepUntil([&] { return got && lackingAnswered; }, 60));
  EXPECT_EQ(got->referencedCount, 1);
  EXPECT_TRUE(Registered("iconface0000"));
  EXPECT_FALSE(lacking);
  // The 404 is final for this request: the address is asked for once and not tried again.
  EXPECT_EQ(Requests("iconface1000"), 1);
}

TEST_F(BundleManagerTest, ADamagedCachedFileAnswersNoneAndIsDropped) {
  UseList({"iconface0000"});
  Cache("iconface0000", "this is no zip archive");
  bool answered = false;
  // Starts as a non-null package, so the null found later must have come from the callback.
  DownloadedAssetBundlePtr got = std::make_shared<DownloadedAssetBundle>(nullptr);
  loader->LoadAssetBundle("iconface0000", [&](DownloadedAssetBundlePtr r) {
    answered = true;
    got = r;
  });
  Settle(4);
  EXPECT_TRUE(answered);
  EXPECT_FALSE(got);
  // The damaged file must go from the disk and from the registry together; if it stayed
  // registered, later requests would meet the same bad bytes again.
  EXPECT_FALSE(OnDisk("iconface0000"));
  EXPECT_FALSE(Registered("iconface0000"));
  EXPECT_TRUE(store->loading.empty());
}

TEST_F(BundleManagerTest, AnAnswerForAGoneOwnerIsDroppedAndItsReferenceReleased) {
  UseList({"iconface0000"});
  Cache("iconface0000", Package("iconface0000"));
  engine::Node& screen = engine::SceneManager::CreateRoot("screen");
  Holder& owner = screen.AddComponent<Holder>();
  int calls = 0;
  loader->LoadAssetBundle(
      "iconface0000", [&](DownloadedAssetBundlePtr) { ++calls; }, &owner);
  loader->LoadAsset<engine::Sprite>(
      "iconface0000", "icon_11", [&](engine::SpritePtr) { ++calls; }, &owner);
  // The owner goes before any frame has run, so both requests are still under way when their
  // answers lose their receiver.
  screen.Destroy();
  Settle(8);
  EXPECT_EQ(calls, 0);
  // Nobody received the package and so nobody can release it; the loader must return the reference
  // itself, or the package would stay loaded.
  EXPECT_FALSE(store->downloadedAssetBundleDic.count("iconface0000"));
}

}  // namespace
}  // namespace services_test
