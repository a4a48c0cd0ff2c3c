// The shared widgets' gallery pages: each loads and draws, a player can use
// the input page, and the numbers page matches its stored picture.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/GameData.h"
#include "engine/canvas/ScrollView.h"
#include "engine/scene/SceneManager.h"
#include "support/HeadlessApp.h"
#include "support/UiDriver.h"
#include "ui/dev/Galleries.h"
#include "ui/effect/DragEffect.h"
#include "ui/grid/UICustomGridLayoutGroup.h"

namespace {

namespace fs = std::filesystem;

// Runs the widget gallery scenes without a window. SetUp registers the pages, which must happen
// before LoadSceneImmediate can find one by its name. The driver is built from the app and frames
// of the base class, which are constructed before it.
class WidgetGalleriesTest : public support::HeadlessApp {
 protected:
  void SetUp() override { ui::dev::RegisterWidgetGalleries(); }
  support::UiDriver ui{app, frames};
};

TEST_F(WidgetGalleriesTest, EveryPageLoadsAndDraws) {
  for (const char* page : {"gallery-grid", "gallery-numbers", "gallery-input", "gallery-effects",
                           "gallery-layout", "gallery-header", "gallery-plates", "gallery-cards"}) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate(page)) << page;
    frames.Step(30);
    // The page name keeps the pictures of one run apart, and the process id keeps test processes
    // running side by side from writing to the same file.
    fs::path shot =
        fs::temp_directory_path() / (std::string(page) + "_" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(ui.Screenshot(shot.string())) << page;
    fs::remove(shot);
  }
}

TEST_F(WidgetGalleriesTest, TheInputPageAnswersTapsAndTheGridScrolls) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("gallery-input"));
  frames.Step(2);
  ASSERT_TRUE(ui.Tap("Canvas/Page/Tabs/tab1"));
  EXPECT_EQ(ui.TextOf("Canvas/Page/TabSelected"), "選択: コレクション");
  // The tap itself succeeds, since the node is there to be hit, but the selection must stay on the
  // tab chosen before.
  ASSERT_TRUE(ui.Tap("Canvas/Page/Tabs/tab2"));  // disabled
  EXPECT_EQ(ui.TextOf("Canvas/Page/TabSelected"), "選択: コレクション");
  ASSERT_TRUE(ui.LongPress("Canvas/Page/LongTap", 0.5f));
  EXPECT_EQ(ui.TextOf("Canvas/Page/LongTap/Text"), "長押ししました");
  // The switch turns CustomButton off. Both signs of that are checked after a frame: it takes no
  // input, and it wears the off picture.
  ASSERT_TRUE(ui.Tap("Canvas/Page/btnSwitch"));
  frames.Step();
  EXPECT_FALSE(ui.IsInteractable("Canvas/Page/CustomButton"));
  EXPECT_EQ(ui.SpriteName("Canvas/Page/CustomButton"), "btn_off");

  ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("gallery-grid"));
  frames.Step(3);
  EXPECT_TRUE(ui.IsActive("Canvas/Page/List/Content/item0"));
  // Dragging up by 600 moves the first row out of view. The frames after it let the scroll and the
  // grid's update finish before the nodes are looked up.
  ASSERT_TRUE(ui.DragNode("Canvas/Page/List", {0, 600}, 20));
  frames.Step(30);
  // A cell that has scrolled away is not just hidden: no node of its name is left under Content.
  EXPECT_EQ(ui.Find("Canvas/Page/List/Content/item0"), nullptr);
  auto* grid = ui.Find("Canvas/Page/List/Content")->GetComponent<UICustomGridLayoutGroup>();
  // The grid may hold at most 9 * 4 = 36 cells at a time, however many items the list has.
  EXPECT_LE(grid->showObjectDic().size(), 9u * 4);
}

TEST_F(WidgetGalleriesTest, TheEffectsPageMarksATapAndTrailsTheFinger) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("gallery-effects"));
  frames.Step(2);
  EXPECT_FALSE(ui.IsActive("TapEffect/TapMark"));
  ui.PointerDown({200, 300});
  ui.Step();
  EXPECT_TRUE(ui.IsActive("TapEffect/TapMark"));
  auto* trail = ui.Find("TapEffect/DragEffect")->GetComponent<DragEffect>();
  EXPECT_TRUE(trail->IsPlaying());
  ui.PointerMove({260, 340});
  ui.Step(5);
  ui.PointerUp({260, 340});
  // The trail need not stop at the moment of release. It has 60 frames to run out before IsPlaying
  // must be false.
  ui.Step(60);
  EXPECT_FALSE(trail->IsPlaying());
}

// Without package downloads (as here) the cards show their placeholders
// and the plates their names.
TEST_F(WidgetGalleriesTest, TheCardsPageReportsTheBoundCardAndThePlatesShowTheirNames) {
  GameData& data = GameData::Instance();
  // GameData is one instance for the whole process, so the value found here is kept and put back
  // at the end of the test.
  const bool downloads = data.enableDownloadBundle;
  data.enableDownloadBundle = false;
  ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("gallery-cards"));
  frames.Step(2);
  EXPECT_EQ(ui.SpriteName("Canvas/Page/card0/Common_Card/imgCard"), "defalut/000000000_s");
  ASSERT_TRUE(ui.Tap("Canvas/Page/card0/Common_Card"));
  EXPECT_EQ(ui.TextOf("Canvas/Page/txtTapped"), "タップ: 10111");
  ASSERT_TRUE(ui.LongPress("Canvas/Page/card2/Common_Card", 0.5f));
  EXPECT_EQ(ui.TextOf("Canvas/Page/txtTapped"), "長押し: 10121");
  ASSERT_TRUE(ui.Tap("Canvas/Page/btnChange"));
  ASSERT_TRUE(ui.Tap("Canvas/Page/card1/Common_Card"));
  EXPECT_EQ(ui.TextOf("Canvas/Page/txtTapped"), "タップ: 10112");
  EXPECT_TRUE(ui.IsActive("Sprite_Card/imgCard"));

  ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("gallery-plates"));
  const std::string name = "Canvas/Page/plate4/SyougouUI/goSyougouText/txtSyougou";
  const std::string first = "Canvas/Page/plate0/SyougouUI/goSyougouText";
  // The texts may come some frames after the page has loaded, so both plates are awaited before
  // either is read.
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(name) && ui.IsActive(first); }, 30));
  EXPECT_EQ(ui.TextOf(name), "グランプリ挑戦者");
  EXPECT_FALSE(ui.IsActive("Canvas/Page/plate4/SyougouUI/imgSyougouBg"));
  data.enableDownloadBundle = downloads;
}

// Loads a picture as four bytes per pixel in the order R, G, B, A, whatever format the file has,
// so two pictures can be compared byte by byte. Returns null when the file can't be read or
// converted. The caller frees the surface.
SDL_Surface* LoadRgba(const std::string& path) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return rgba;
}

// The numbers page after 30 frames against the stored picture, with the
// tolerance of the main gallery's test. UPDATE_GOLDEN=1 stores a new one.
TEST_F(WidgetGalleriesTest, TheNumbersPageMatchesItsGoldenScreenshot) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("gallery-numbers"));
  frames.Step(30);
  fs::path shot = fs::temp_directory_path() / ("numbers_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(ui.Screenshot(shot.string()));
  fs::path golden = fs::path(DAIFUGO_SOURCE_DIR) / "tests/ui/golden/gallery-numbers.png";
  // The copy comes before both pictures are loaded, so an updating run compares the new picture
  // with itself.
  if (const char* u = std::getenv("UPDATE_GOLDEN"); u && std::string(u) == "1")
    fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
  SDL_Surface* a = LoadRgba(shot.string());
  SDL_Surface* b = LoadRgba(golden.string());
  // Both pictures are in memory by now. Removing the file before the assertions means that a
  // failed one leaves nothing behind in the temp folder.
  fs::remove(shot);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr) << "no golden picture at " << golden;
  // The loops below index both pictures by the size of the first, so a smaller second one would be
  // read past its end.
  ASSERT_EQ(a->w, b->w);
  ASSERT_EQ(a->h, b->h);
  long off = 0;
  double total = 0;
  for (int y = 0; y < a->h; ++y) {
    // A row may be padded beyond w * 4 bytes, so its start is found from the pitch, separately for
    // each surface.
    auto* pa = static_cast<Uint8*>(a->pixels) + y * a->pitch;
    auto* pb = static_cast<Uint8*>(b->pixels) + y * b->pitch;
    for (int x = 0; x < a->w * 4; x += 4) {
      int worst = 0;
      // Alpha is left out. Channel differences of 10, 50 and 5 give a worst of 50, which counts
      // the pixel as off, and add 65 to the total.
      for (int c = 0; c < 3; ++c) {
        int d = std::abs(pa[x + c] - pb[x + c]);
        worst = std::max(worst, d);
        total += d;
      }
      if (worst > 48) ++off;
    }
  }
  long pixels = static_cast<long>(a->w) * a->h;
  // Fewer than one pixel in 200 may be off: in a picture of 1000 by 1000 that is fewer than 5000.
  EXPECT_LT(off, pixels / 200) << off << " pixels differ";
  // The average difference per colour channel must stay below 2 of 255. This catches a slight
  // change over the whole picture, which the limit of 48 per pixel would let through.
  EXPECT_LT(total / (pixels * 3.0), 2.0);
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
}

}  // namespace
