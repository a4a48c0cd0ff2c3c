// The card picture widgets over the real image loader and asset store: the
// generator's card packages, served to the store through the HTTP client's
// fault hook or put in its cache folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/master/MstIdolCard.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "services/AssetStoreFixture.h"
#include "services/BuiltinResources.h"
#include "services/icons/RewardManager.h"
#include "services/image/ImageLoder.h"
#include "support/UiDriver.h"
#include "ui/Layout.h"
#include "ui/card/Common_Card.h"
#include "ui/card/Sprite_Card.h"

namespace {

using services_test::AssetStoreTest;

// A card record with nothing but its id set, which is enough for picture names and for telling
// bindings apart.
std::shared_ptr<MstIdolCard> Card(int id) {
  auto card = std::make_shared<MstIdolCard>();
  card->cardId = id;
  return card;
}

// Puts card widgets on a canvas over the asset store fixture. A test chooses where a package comes
// from: Serve offers it over HTTP, Cache puts it in the store's folder on the device. SetUp
// empties the picture cache, so a picture is found there only if the test itself has loaded it.
class CardWidgetsTest : public AssetStoreTest {
 protected:
  void SetUp() override {
    // The base goes first: the loader and the package list below work on the store it sets up.
    AssetStoreTest::SetUp();
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();
    images = &ImageLoder::Ensure();
    images->UnloadChache();
    UseList({"10111_s", "10111_m", "10112_m", "10121_m"});
  }
  // The widget's node is named Common_Card and sits directly under the canvas, which gives the
  // path the tests tap.
  Common_Card& Widget(Common_Card_Base::CARDSIZE size) {
    return engine::Instantiate(Common_CardTemplate(size), canvas);
  }
  // Frames (each after the package worker has gone idle) until `done`.
  bool SettleUntil(const std::function<bool()>& done, int maxFrames = 120) {
    // A condition that already holds costs no frame, and one that comes true in the last frame
    // still counts.
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Settle(1);
    }
    return done();
  }
  // The name of the picture on the widget, "" when it shows none.
  static std::string Shown(const Common_Card& w) {
    // A hidden node may still hold a sprite from before, so the sprite's name counts only while
    // the node is active.
    if (!w.imgCard->node().activeSelf() || !w.imgCard->sprite()) return "";
    return w.imgCard->sprite()->name;
  }

  engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
  support::UiDriver ui{app, frames};
  ImageLoder* images = nullptr;
};

// For a real card GetPath returns true and gives the same name as folder and file: 10111 in the
// small size is 10111_s. For id 0 or a null record it returns false but still fills both names, so
// the caller has a placeholder to load.
TEST_F(CardWidgetsTest, PictureNamesFollowTheSize) {
  struct Case {
    Common_Card_Base::CARDSIZE size;
    const char* card;
    const char* placeholder;
  };
  for (const Case& c : {Case{Common_Card_Base::card_small, "10111_s", "000000000_s"},
                        Case{Common_Card_Base::card_middle, "10111_m", "000000000_m"},
                        Case{Common_Card_Base::card_large, "10111_l", "000000000_l"}}) {
    std::string folder, file;
    EXPECT_TRUE(Common_Card_Base::GetPath(10111, c.size, folder, file));
    EXPECT_EQ(folder, c.card);
    EXPECT_EQ(file, c.card);
    EXPECT_TRUE(Common_Card_Base::GetPath(Card(10111), c.size, folder, file));
    EXPECT_EQ(file, c.card);
    EXPECT_FALSE(Common_Card_Base::GetPath(0, c.size, folder, file));
    EXPECT_EQ(folder, "defalut");
    EXPECT_EQ(file, c.placeholder);
    EXPECT_FALSE(Common_Card_Base::GetPath(nullptr, c.size, folder, file));
    EXPECT_EQ(file, c.placeholder);
  }
}

TEST_F(CardWidgetsTest, AMiddleWidgetLoadsItsCardsMiddlePictureThenCallsOnLoad) {
  // The package is only on the server, so the picture has to pass through download, decoding and
  // the loader before onLoad.
  Serve("10111_m");
  Common_Card& w = Widget(Common_Card_Base::card_middle);
  int loads = 0;
  w.SetCardData(
      Card(10111), nullptr, [&] { ++loads; }, nullptr, false);
  EXPECT_EQ(loads, 0);  // not in any cache: a later frame
  ASSERT_TRUE(SettleUntil([&] { return loads > 0; }));
  EXPECT_EQ(Shown(w), "10111_m");
  EXPECT_EQ(Requests("10111_m"), 1);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(images->cacheList.size(), 0u);  // not cached by the widget
}

TEST_F(CardWidgetsTest, WithoutDownloadsThePlaceholderShowsAndOnLoadIsCalled) {
  GameData::Instance().enableDownloadBundle = false;
  Common_Card& w = Widget(Common_Card_Base::card_middle);
  int loads = 0;
  w.SetCardData(
      Card(10111), nullptr, [&] { ++loads; }, nullptr, false);
  // No frame has run since the call: with downloads off, onLoad comes from inside SetCardData.
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(Shown(w), "defalut/000000000_m");
  EXPECT_TRUE(requests.empty());

  // Without the placeholder too: the picture hides and onLoad still comes.
  const std::string builtin = BuiltinResources::Folder();
  BuiltinResources::SetFolder(tmp.path().string());
  // The placeholder from the first binding may still be in the picture cache. Without this it
  // could be shown from there, and the empty folder would never be tried.
  images->UnloadChache();
  w.SetCardData(
      Card(10112), nullptr, [&] { ++loads; }, nullptr, false);
  // The folder is a setting shared by the whole process, so it goes back right after the call. The
  // picture lookup has ended by then, since onLoad comes within SetCardData.
  BuiltinResources::SetFolder(builtin);
  EXPECT_EQ(loads, 2);
  EXPECT_FALSE(w.imgCard->node().activeSelf());
}

TEST_F(CardWidgetsTest, CardIdZeroShowsThePlaceholderWithoutAnyRequest) {
  // One widget is bound by a record and one by a bare id, and both ways must treat id 0 as no
  // card.
  Common_Card& byRecord = Widget(Common_Card_Base::card_small);
  Common_Card& byId = Widget(Common_Card_Base::card_large);
  int loads = 0;
  byRecord.SetCardData(
      Card(0), nullptr, [&] { ++loads; }, nullptr, false);
  byId.SetCardData(
      0, nullptr, [&] { ++loads; }, nullptr, false);
  // A request or routine started by mistake would have these frames to show up in the checks
  // below.
  frames.Step(3);
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(Shown(byRecord), "defalut/000000000_s");
  EXPECT_EQ(Shown(byId), "defalut/000000000_l");
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(loader->runningRoutineCount(), 0u);

  // Nor do the cache operations for card 0.
  Common_Card_Base::CacheCardImage(0, Common_Card_Base::card_small);
  // Uncaching card 0 must not drop the placeholder, because every widget of this size without a
  // card shows the same one.
  Common_Card_Base::UncacheCardImage(0, Common_Card_Base::card_small);
  EXPECT_TRUE(requests.empty());
  EXPECT_TRUE(images->cacheList.isConatind("000000000_s"));  // the placeholder stays
}

TEST_F(CardWidgetsTest, ChangeCardImageSwapsOnlyThePicture) {
  // Both packages are already on the device, so the pictures load without a server.
  Cache("10111_m", Package("10111_m"));
  Cache("10112_m", Package("10112_m"));
  Common_Card& w = Widget(Common_Card_Base::card_middle);
  std::vector<int> tapped;
  int loads = 0;
  w.SetCardData(
      Card(10111), [&](std::shared_ptr<MstIdolCard> c) { tapped.push_back(c->cardId); },
      [&] { ++loads; }, nullptr, false);
  ASSERT_TRUE(SettleUntil([&] { return loads == 1; }));
  // Only the picture changes. The record, the tap handler and onLoad stay those of the earlier
  // binding, so the tap below still reports 10111 while 10112 is on show.
  w.ChangeCardImage(10112, nullptr, false);
  ASSERT_TRUE(SettleUntil([&] { return Shown(w) == "10112_m"; }));
  ASSERT_TRUE(ui.Tap("Canvas/Common_Card"));
  EXPECT_EQ(tapped, std::vector<int>{10111});
  EXPECT_EQ(loads, 1);  // the swap calls no onLoad
  EXPECT_EQ(w.mst->cardId, 10111);
}

TEST_F(CardWidgetsTest, TapsAndLongTapsReportTheBoundCardUntilSwitchedOff) {
  GameData::Instance().enableDownloadBundle = false;
  Common_Card& w = Widget(Common_Card_Base::card_small);
  std::vector<std::string> log;
  w.SetCardData(
      Card(10121),
      [&](std::shared_ptr<MstIdolCard> c) { log.push_back("tap " + std::to_string(c->cardId)); },
      nullptr,
      [&](std::shared_ptr<MstIdolCard> c) { log.push_back("long " + std::to_string(c->cardId)); },
      false);
  ASSERT_TRUE(ui.Tap("Canvas/Common_Card"));
  ASSERT_TRUE(ui.LongPress("Canvas/Common_Card", 0.5f));
  w.EnableTap(false);
  // The tap still lands on the node, so Tap returns true, but the widget no longer passes it on.
  ASSERT_TRUE(ui.Tap("Canvas/Common_Card"));
  // The exact list also shows that the long press was not reported as a tap when it was released.
  EXPECT_EQ(log, (std::vector<std::string>{"tap 10121", "long 10121"}));
}

TEST_F(CardWidgetsTest, AWidgetDestroyedWhileLoadingHearsNothing) {
  Serve("10111_m");
  Common_Card& w = Widget(Common_Card_Base::card_middle);
  int loads = 0;
  int taps = 0;
  w.SetCardData(
      Card(10111), [&](std::shared_ptr<MstIdolCard>) { ++taps; }, [&] { ++loads; }, nullptr, false);
  w.node().Destroy();
  Settle(12);
  // Destroying the widget does not call off its request. The package is still fetched once, and
  // only the answer finds nobody to hear it.
  EXPECT_EQ(Requests("10111_m"), 1);
  EXPECT_EQ(ui.Find("Canvas/Common_Card"), nullptr);
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(taps, 0);
}

// The widget is bound to A, whose picture loads from the device, then at
// once to B, whose picture is cached: A's answer comes last and is dropped.
TEST_F(CardWidgetsTest, ALatePictureForAnEarlierBindingIsDropped) {
  // A's package is on the device but still has to be decoded over some frames, while B is put in
  // the picture cache first. That makes the earlier binding the later one to finish.
  Cache("10111_m", Package("10111_m"));
  Serve("10112_m");
  Common_Card_Base::CacheCardImage(10112, Common_Card_Base::card_middle);
  ASSERT_TRUE(SettleUntil([&] {
    auto entry = images->cacheList.Find("10112_m");
    return entry && entry->loaded;
  }));
  Common_Card& w = Widget(Common_Card_Base::card_middle);
  std::vector<int> loaded;
  w.SetCardData(
      Card(10111), nullptr, [&] { loaded.push_back(10111); }, nullptr, false);
  w.SetCardData(
      Card(10112), nullptr, [&] { loaded.push_back(10112); }, nullptr, true);
  EXPECT_EQ(Shown(w), "10112_m");  // at once, from the cache
  Settle(12);
  // Without this check the ones below could pass merely because A's picture had not arrived yet.
  EXPECT_EQ(store->loading.count("10111_m"), 0u);  // A's load has ended
  EXPECT_EQ(Shown(w), "10112_m");
  EXPECT_EQ(loaded, std::vector<int>{10112});
  EXPECT_EQ(w.mst->cardId, 10112);

  // Uncaching drops the entry; the next request loads again.
  Common_Card_Base::UncacheCardImage(10112, Common_Card_Base::card_middle);
  EXPECT_FALSE(images->cacheList.isConatind("10112_m"));
}

TEST_F(CardWidgetsTest, TheSpriteWidgetDrawsInTheWorldInsideItsSortingGroup) {
  GameData::Instance().enableDownloadBundle = false;
  // No parent is given, so the card stands in the world and not on a canvas. Its picture stays
  // hidden until a card is set.
  Sprite_Card& w = engine::Instantiate(Sprite_CardTemplate(Common_Card_Base::card_large));
  EXPECT_FALSE(w.imgCard->node().activeSelf());
  int loads = 0;
  w.SetCardData(
      10111, nullptr, [&] { ++loads; }, nullptr, false);
  EXPECT_EQ(loads, 1);
  ASSERT_TRUE(w.imgCard->sprite);
  EXPECT_EQ(w.imgCard->sprite->name, "defalut/000000000_l");
  EXPECT_TRUE(w.imgCard->node().activeSelf());
  // Binding by a bare id leaves the widget without a record.
  EXPECT_EQ(w.mst, nullptr);
  w.SerSortingOrder(7);
  EXPECT_EQ(w.sortingGroup->sortingOrder, 7);
  // The picture belongs to the card's own sorting group, so the order set on the group moves the
  // whole card in front of or behind others.
  EXPECT_EQ(engine::SortingGroup::Of(w.imgCard->node()), w.sortingGroup);
}

TEST_F(CardWidgetsTest, ACardRewardMakesAWidgetUnderTheParent) {
  GameData::Instance().enableDownloadBundle = false;
  engine::Node& parent = ui::Box(canvas, "cardNode", {.size = {200, 280}});
  // The card template is wrapped in a function that takes a parent and a record, builds the widget
  // under that parent and binds it.
  auto make = Common_CardRewardTemplate(Common_CardTemplate(Common_Card_Base::card_small));
  ASSERT_TRUE(make(parent, Card(10111)));
  auto* w = ui.Find("Canvas/cardNode/Common_Card")->GetComponent<Common_Card>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->mst->cardId, 10111);
  EXPECT_EQ(Shown(*w), "defalut/000000000_s");
  // A reward card is for show only: it is bound without handlers, so a tap on it has nothing to
  // call.
  EXPECT_FALSE(w->onTap);
  EXPECT_FALSE(w->onLoad);
}

}  // namespace
