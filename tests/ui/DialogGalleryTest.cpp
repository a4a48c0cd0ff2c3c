// The dialog gallery as a person sees it: every button opens its dialog, and
// each picture is left in build/test-artifacts/dialogs for a look by eye. Two
// of them are compared with stored pictures.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/scene/SceneManager.h"
#include "support/HeadlessApp.h"
#include "support/UiDriver.h"
#include "ui/Indicator.h"
#include "ui/MenuPopup.h"
#include "ui/dev/GalleryDialogs.h"

namespace {

namespace fs = std::filesystem;

// Loads the gallery scene for each test, so every test starts with no dialog open. Shoot opens one
// entry and takes its picture; Reset must follow before the next entry is opened.
class DialogGalleryTest : public support::HeadlessApp {
 protected:
  void SetUp() override {
    ui::dev::RegisterDialogGallery();
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("gallery-dialogs"));
    fs::create_directories(Artifacts());
  }
  static fs::path Artifacts() {
    return fs::path(DAIFUGO_BINARY_DIR) / "test-artifacts" / "dialogs";
  }
  // Opens a gallery entry, waits a few frames and keeps the picture.
  fs::path Shoot(const std::string& button) {
    // Uses EXPECT because ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(ui.Tap("Canvas/Page/" + button)) << button;
    frames.Step(30);
    fs::path shot = Artifacts() / (button + ".png");
    EXPECT_TRUE(ui.Screenshot(shot.string()));
    return shot;
  }
  // Empties both layers and the indicator, then steps so that pending destruction is carried out.
  void Reset() {
    if (MenuPopup* m = MenuPopup::Instance()) {
      m->CloseAll();
      // Top-layer dialogs are not on the stack, so CloseAll is followed by this loop. Counting
      // down keeps the remaining indices valid whether or not Destroy removes the child at once.
      for (std::size_t i = m->TopLayer()->childCount(); i > 0; --i)
        m->TopLayer()->GetChild(i - 1)->Destroy();
    }
    Indicator::Hide();
    frames.Step(2);
  }
  support::UiDriver ui{app, frames};
};

// Returns a surface the caller must free, or null if the file cannot be loaded or converted.
SDL_Surface* LoadRgba(const std::string& path) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return nullptr;
  // Both pictures are brought to the same four-byte layout, so they can be compared byte by byte
  // whatever format the files had.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return rgba;
}

// Small differences in glyph rasterisation pass; a moved or missing widget or
// a different text does not. UPDATE_GOLDEN=1 stores a new picture.
void ExpectLooksLikeGolden(const fs::path& shot, const std::string& goldenName) {
  fs::path golden = fs::path(DAIFUGO_SOURCE_DIR) / "tests/ui/golden" / goldenName;
  // After storing, the comparison still runs, now against the copy just made.
  if (const char* u = std::getenv("UPDATE_GOLDEN"); u && std::string(u) == "1") {
    fs::create_directories(golden.parent_path());
    fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
  }
  SDL_Surface* a = LoadRgba(shot.string());
  SDL_Surface* b = LoadRgba(golden.string());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr) << "no golden picture at " << golden;
  ASSERT_EQ(a->w, b->w);
  ASSERT_EQ(a->h, b->h);
  long off = 0;
  for (int y = 0; y < a->h; ++y) {
    // Rows are found by pitch, not by width times four, because a surface may pad its rows.
    auto* pa = static_cast<Uint8*>(a->pixels) + y * a->pitch;
    auto* pb = static_cast<Uint8*>(b->pixels) + y * b->pitch;
    for (int x = 0; x < a->w * 4; x += 4) {
      int worst = 0;
      // Compares red, green and blue and leaves out alpha. A pixel is judged by its worst channel,
      // so a strong change in one colour is not averaged away.
      for (int c = 0; c < 3; ++c)
        worst = std::max(worst, std::abs(pa[x + c] - pb[x + c]));
      if (worst > 48) ++off;
    }
  }
  long pixels = static_cast<long>(a->w) * a->h;
  // Fewer than one pixel in 400 may differ. A picture of 640 by 1136 has 727040 pixels, the
  // division gives 1817, and so at most 1816 may be off.
  EXPECT_LT(off, pixels / 400) << goldenName << ": " << off << " pixels differ";
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
}

TEST_F(DialogGalleryTest, OkAndTimeoutDialogsMatchTheirGoldenPictures) {
  fs::path ok = Shoot("btnOK");
  // The text is checked as well as the picture, so a wrong message is reported in words.
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOK/text_body"), "ハートを全回復しました。");
  ExpectLooksLikeGolden(ok, "dialog_ok.png");
  Reset();
  fs::path timeout = Shoot("btnTimeout");
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogNetError/msg"),
            "タイムアウトエラー。\n通信環境が不安定です。");
  ExpectLooksLikeGolden(timeout, "dialog_net_error_timeout.png");
}

TEST_F(DialogGalleryTest, EveryEntryOpensItsDialog) {
  struct Row {
    const char* button;
    const char* shows;
  };
  // Some entries share a dialog, such as btnNetError and btnServerMsg, so the path alone does not
  // tell which button opened it.
  for (Row r : {Row{"btnOKCancel", "Canvas/MenuPopup/DialogOKCancel"},
                Row{"btnNetError", "Canvas/MenuPopup/DialogNetError"},
                Row{"btnServerMsg", "Canvas/MenuPopup/DialogNetError"},
                Row{"btnMaintenance", "Canvas/MenuPopup/DialogMaintenance"},
                Row{"btnBan", "Canvas/MenuPopup/DialogBan"},
                Row{"btnDownload", "Canvas/MenuPopup/DialogDownLoadComf"},
                Row{"btnReview", "Canvas/MenuPopup/DialogReview"},
                Row{"btnReflect", "Canvas/MenuPopup/DialogOK"},
                Row{"btnHeart", "Canvas/MenuPopup/DialogHeartNothing"},
                Row{"btnTracking", "Canvas/MenuPopup/DialogTrackingInfo"},
                Row{"btnStack", "Canvas/MenuPopup/dark"},
                Row{"btnTopLayer", "Canvas/toplayer/DialogOKCancel"},
                Row{"btnIndicator", "Canvas/Indicator/indicator"}}) {
    SCOPED_TRACE(r.button);
    Shoot(r.button);
    EXPECT_TRUE(ui.IsActive(r.shows));
    if (std::string(r.button) == "btnDownload") {
      EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogDownLoadComf/txtCapacity"), "(3.6MB)");
    }
    if (std::string(r.button) == "btnStack") {
      // Three dialogs are stacked with the newest last, and just that one is active; the two below
      // are hidden.
      const auto& stack = MenuPopup::Instance()->goStack;
      ASSERT_EQ(stack.size(), 3u);
      EXPECT_TRUE(stack[2]->node().activeInHierarchy());
      EXPECT_FALSE(stack[1]->node().activeInHierarchy());
      EXPECT_FALSE(stack[0]->node().activeInHierarchy());
    }
    if (std::string(r.button) == "btnTopLayer") {
      // The stacked dialog has to stay visible under the one on the top layer.
      EXPECT_TRUE(ui.IsActive("Canvas/MenuPopup/DialogOK"));
    }
    if (std::string(r.button) == "btnIndicator") {
      // The cancel button of the indicator comes with a delay; together with the 30 frames in
      // Shoot it has 330 frames to appear.
      frames.Step(300);
      EXPECT_TRUE(ui.IsActive("Canvas/Indicator/btnCancel"));
      ui.Screenshot((Artifacts() / "btnIndicator_cancel.png").string());
    }
    // Without this, a dialog left from one row could satisfy the check of the next.
    Reset();
  }
}

}  // namespace
