/*
 * Loads the gallery scene headless before each test and checks it two ways. One test renders the
 * page, saves it as a picture and compares it pixel by pixel with a stored one. The other works
 * the widgets through a UI driver, which finds nodes by path, sends taps, text and drags, and
 * reads the state back. Frames advance only when a test steps them, so what a test reads depends
 * on the steps taken before it.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/canvas/Dropdown.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/ScrollView.h"
#include "engine/scene/SceneManager.h"
#include "support/HeadlessApp.h"
#include "support/UiDriver.h"
#include "ui/dev/Gallery.h"

namespace {

namespace fs = std::filesystem;

class GalleryTest : public support::HeadlessApp {
 protected:
  void SetUp() override {
    ui::dev::RegisterGallery();
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("gallery"));
  }
  support::UiDriver ui{app, frames};
};

// Converts to RGBA32 so that both pictures have four bytes per pixel in the same order. The caller
// owns the surface and must free it; a failed load or conversion gives null.
SDL_Surface* LoadRgba(const std::string& path) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return rgba;
}

// The page after 30 fixed-step frames, against the stored picture. Small
// differences in glyph rasterisation pass; a moved or missing widget does
// not. UPDATE_GOLDEN=1 stores a new picture.
TEST_F(GalleryTest, MatchesTheGoldenScreenshot) {
  frames.Step(30);
  // The process id keeps test processes that run at the same time from writing over each other's
  // picture.
  fs::path shot = fs::temp_directory_path() / ("gallery_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(ui.Screenshot(shot.string()));
  fs::path golden = fs::path(DAIFUGO_SOURCE_DIR) / "tests/ui/golden/gallery.png";
  // The copy comes before the comparison, so an updating run compares the new picture with itself.
  if (const char* u = std::getenv("UPDATE_GOLDEN"); u && std::string(u) == "1") {
    fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
  }
  SDL_Surface* a = LoadRgba(shot.string());
  SDL_Surface* b = LoadRgba(golden.string());
  // Removed ahead of the assertions, because a failed ASSERT leaves the test at once and the
  // temporary file would stay behind.
  fs::remove(shot);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr) << "no golden picture at " << golden;
  ASSERT_EQ(a->w, b->w);
  ASSERT_EQ(a->h, b->h);
  long off = 0;
  double total = 0;
  for (int y = 0; y < a->h; ++y) {
    // Rows are reached through each surface's own pitch, which may be larger than four times the
    // width.
    auto* pa = static_cast<Uint8*>(a->pixels) + y * a->pitch;
    auto* pb = static_cast<Uint8*>(b->pixels) + y * b->pitch;
    for (int x = 0; x < a->w * 4; x += 4) {
      int worst = 0;
      // Red, green and blue count; alpha is left out.
      for (int c = 0; c < 3; ++c) {
        int d = std::abs(pa[x + c] - pb[x + c]);
        worst = std::max(worst, d);
        total += d;
      }
      if (worst > 48) ++off;
    }
  }
  long pixels = static_cast<long>(a->w) * a->h;
  // At most about one pixel in 200 may be off by more than 48 in some channel. For 640x1136 that
  // is 727040 / 200 = 3635, so 3634 pass and 3635 fail.
  EXPECT_LT(off, pixels / 200) << off << " pixels differ";
  // The mean difference per channel catches a slight shift over the whole page, which no single
  // pixel would show.
  EXPECT_LT(total / (pixels * 3.0), 2.0);
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
}

TEST_F(GalleryTest, EveryWidgetAnswersThePlayer) {
  frames.Step(2);
  const char* base = "Canvas/SafeArea/";
  auto path = [&](const char* p) { return std::string(base) + p; };
  EXPECT_TRUE(ui.IsInteractable(path("btnOk")));
  EXPECT_FALSE(ui.IsInteractable(path("btnDisabled")));
  EXPECT_GT(ui.Fill(path("BarBack/Bar")), 0.3f);
  EXPECT_EQ(ui.SpriteName(path("Frame")), "frame");

  ASSERT_TRUE(ui.Tap(path("Input")));
  ui.Type("ヴェルト");
  EXPECT_EQ(ui.TextOf(path("Input")), "ヴェルト");
  EXPECT_FALSE(ui.IsActive(path("Input/Placeholder")));

  ASSERT_TRUE(ui.Tap(path("Dropdown")));
  // The opened list hangs directly under the canvas, not under the dropdown's own node.
  ASSERT_TRUE(ui.IsActive("Canvas/Dropdown List"));
  ASSERT_TRUE(ui.Tap("Canvas/Dropdown List/Content/Item 1"));
  EXPECT_EQ(ui.TextOf(path("Dropdown/Label")), "<color=#6AE09A>Tansy</color>");

  auto* list = ui.Find(path("List"))->GetComponent<engine::ScrollView>();
  EXPECT_NEAR(list->verticalNormalizedPosition(), 1, 1e-3);
  ASSERT_TRUE(ui.DragNode(path("List/Content/item3"), {0, 200}));
  // The list may coast on after the drag, so its position is read once the velocity is exactly
  // zero.
  EXPECT_TRUE(ui.StepUntil([&] { return list->velocity() == engine::Vector2{0, 0}; }));
  EXPECT_LT(list->verticalNormalizedPosition(), 0.9f);
}

}  // namespace
