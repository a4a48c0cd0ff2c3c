/*
 * Tests the loader that hands pictures to callbacks and keeps entries by picture name. The fixture
 * puts one package into the asset store; a test then makes its requests, counts the package loads
 * they started, and calls Settle so that the loads finish and the callbacks run. Counting has to
 * happen before Settle, because the store's load record is gone once a load is done. The last
 * tests use a cache entry directly and the built-in pictures, where answers come within the call.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "services/AssetStoreFixture.h"
#include "services/BuiltinResources.h"
#include "services/image/ImageLoder.h"
#include "support/LogCapture.h"

namespace services_test {
namespace {

class ImageLoderTest : public AssetStoreTest {
 protected:
  void SetUp() override {
    AssetStoreTest::SetUp();
    images = &ImageLoder::Ensure();
    images->UnloadChache();
    UseList({"iconface1000"});
    Cache("iconface1000", Package("iconface1000"));
  }
  // Package loads started for the name in this frame (the first makes the
  // load record, each further one counts on it).
  int Loads(const std::string& name) {
    auto it = store->loading.find(name);
    // One request leaves a record with a count of 0, reported as 1; a second raises it to 1,
    // reported as 2.
    return it == store->loading.end() ? 0 : it->second.referencedCount + 1;
  }
  ImageLoder* images = nullptr;
};

TEST_F(ImageLoderTest, CachedRequestsWaitForOneLoadAndAnswerInCallOrder) {
  std::vector<std::string> order;
  for (const char* who : {"a", "b", "c"})
    images->LoadSprite(
        "ICONFACE1000", "icon_10000012",
        [&order, who](engine::SpritePtr sp) {
          // The name is captured by value because the loop variable changes; the sign tells a
          // picture (+) from none (-).
          order.push_back(std::string(who) + (sp ? "+" : "-"));
        },
        true);
  EXPECT_EQ(Loads("iconface1000"), 1);
  Settle(6);
  EXPECT_EQ(order, (std::vector<std::string>{"a+", "b+", "c+"}));

  // Another folder, not cached: the entry of the name answers at once.
  engine::SpritePtr again;
  // Passing false does not bypass an entry that is already there; entries are found by picture
  // name, whatever the folder.
  images->LoadSprite(
      "elsewhere", "icon_10000012", [&](engine::SpritePtr sp) { again = sp; }, false);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->name, "icon_10000012");
  EXPECT_EQ(Loads("iconface1000"), 0);
}

TEST_F(ImageLoderTest, UncachedRequestsLoadEveryTime) {
  int answers = 0;
  for (int i = 0; i < 2; ++i)
    images->LoadSprite(
        "iconface1000", "icon_10000001", [&](engine::SpritePtr sp) { answers += sp ? 1 : 0; },
        false);
  // Nothing joins the two requests in the loader, so each one starts its own load.
  EXPECT_EQ(Loads("iconface1000"), 2);
  Settle(6);
  EXPECT_EQ(answers, 2);
  EXPECT_EQ(images->cacheList.size(), 0u);
}

TEST_F(ImageLoderTest, AFailedLoadIsCachedAsNone) {
  GameData::Instance().enableDownloadBundle = false;
  int nones = 0;
  images->LoadSprite(
      "iconface1000", "icon_10000012", [&](engine::SpritePtr sp) { nones += sp ? 0 : 1; }, true);
  EXPECT_EQ(nones, 1);  // at once
  // From here the package could be loaded, so another none can be explained just by the entry kept
  // from the failure.
  GameData::Instance().enableDownloadBundle = true;
  images->LoadSprite(
      "iconface1000", "icon_10000012", [&](engine::SpritePtr sp) { nones += sp ? 0 : 1; }, true);
  EXPECT_EQ(nones, 2);  // from the cache, the loader not asked
  EXPECT_EQ(loader->runningRoutineCount(), 0u);
}

TEST_F(ImageLoderTest, EmptyingTheCacheStillAnswersPendingLoads) {
  int first = 0;
  images->LoadSprite(
      "iconface1000", "icon_10000012", [&](engine::SpritePtr sp) { first += sp ? 1 : 0; }, true);
  // Drops the entry while its load is running. The second request then finds no entry and starts a
  // load of its own, and the first callback must still be answered.
  images->UnloadChache();
  int second = 0;
  images->LoadSprite(
      "iconface1000", "icon_10000012", [&](engine::SpritePtr sp) { second += sp ? 1 : 0; }, true);
  EXPECT_EQ(Loads("iconface1000"), 2);  // a new load
  Settle(6);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  // This form drops the entry of one picture by name.
  images->UnloadChache("icon_10000012");
  EXPECT_EQ(images->cacheList.size(), 0u);
}

// The throwing one is logged with the picture's name.
TEST_F(ImageLoderTest, OneThrowingCallbackDoesNotStopTheOthers) {
  support::LogCapture log;
  ImageLoder::Cache entry("x");
  int calls = 0;
  entry.AddHandler([&](engine::SpritePtr) { ++calls; });
  entry.AddHandler([&](engine::SpritePtr) { throw std::runtime_error("widget gone"); });
  // An empty callback is accepted and must not stop the one after it.
  entry.AddHandler(nullptr);
  entry.AddHandler([&](engine::SpritePtr) { ++calls; });
  // None is a result as well: it marks the entry as loaded and empties the waiting list.
  entry.OnLoadSprite(nullptr);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                      "services: a receiver of the picture x failed; the other receivers still "
                      "get it: widget gone"))
      << log.Text();
  EXPECT_TRUE(entry.loaded);
  EXPECT_TRUE(entry.onLoadList.empty());
  entry.AddHandler([&](engine::SpritePtr sp) { calls += sp ? 0 : 10; });  // loaded: at once
  // The 2 calls from before plus 10 for receiving none.
  EXPECT_EQ(calls, 12);
}

TEST_F(ImageLoderTest, BuiltInPicturesLoadAtOnceAndOnlyFoundOnesAreCached) {
  engine::SpritePtr heart;
  images->LoadLocalSprite(
      "iconItem", "icon_heart_01", [&](engine::SpritePtr sp) { heart = sp; }, true);
  ASSERT_TRUE(heart);
  EXPECT_EQ(heart->name, "iconItem/icon_heart_01");
  EXPECT_GT(heart->rect.width, 0);
  EXPECT_EQ(images->cacheList.size(), 1u);
  bool answered = false;
  // Starts with a picture, so finding it empty later proves that the callback was given none.
  engine::SpritePtr none = heart;
  images->LoadLocalSprite(
      "iconItem", "no_such_picture",
      [&](engine::SpritePtr sp) {
        answered = true;
        none = sp;
      },
      true);
  EXPECT_TRUE(answered);
  EXPECT_FALSE(none);
  // Still the heart alone. A missing built-in picture leaves no entry, unlike a failed package
  // load.
  EXPECT_EQ(images->cacheList.size(), 1u);
  // A name leading out of the pictures' folder yields no picture.
  EXPECT_FALSE(BuiltinResources::LoadSprite("../builtin.json"));
}

}  // namespace
}  // namespace services_test
