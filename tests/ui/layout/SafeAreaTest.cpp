// Safe-area insets in layout units, the offsetters that use them, the
// camera fitting by aspect and the menu scene's object order.
#include "ui/layout/SafeArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/FrameDriver.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/UiRectMath.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "ui/Layout.h"
#include "ui/layout/CameraSetting.h"
#include "ui/layout/FooterOffseter.h"
#include "ui/layout/HeaderOffseter.h"
#include "ui/layout/MenuSceneHierarchyLineUp.h"
#include "ui/layout/RectOffseter.h"

namespace {

// A headless App of a given screen size; the safe area is reset after.
struct Screen {
  // Options is static, so it can be called before the object is complete. The app has to be
  // declared ahead of the frame driver, which is built from it.
  Screen(int w, int h) : app(Options(w, h)), frames(app) {}
  // The insets are global and would otherwise still be there for the next test.
  ~Screen() { engine::Screen::SetSafeAreaInsets(0, 0, 0, 0); }
  static engine::AppOptions Options(int w, int h) {
    engine::AppOptions o;
    o.width = w;
    o.height = h;
    return o;
  }
  engine::Node& Canvas(engine::Vector2 reference, float match) {
    engine::Node& n = engine::SceneManager::CreateRoot("Canvas");
    n.AddComponent<engine::Canvas>();
    auto& scaler = n.AddComponent<engine::CanvasScaler>();
    scaler.referenceResolution = reference;
    scaler.matchWidthOrHeight = match;
    return n;
  }
  engine::App app;
  engine::FrameDriver frames;
};

TEST(CameraSettingTest, FitsTheDesignFrameByAspect) {
  struct Case {
    int w, h;
    float match;
    float size;
  };
  // A screen at least as tall for its width as 1920 is for 1080 is matched by width, and the size
  // grows with the extra height: 2340 / 1920 = 1.21875 at the same width of 1080. The wider 1200
  // by 1920 is matched by height, and its size stays at 1 instead of falling below it.
  for (Case c : std::vector<Case>{
           {1080, 1920, 0, 1}, {1440, 2560, 0, 1}, {1200, 1920, 1, 1}, {1080, 2340, 0, 1.21875f}}) {
    // Each case gets its own app, which is destroyed at the end of the pass before the next size
    // is set up.
    Screen screen(c.w, c.h);
    // The match of 0.5 and the camera size of 5 below are not the result of any case, so a value
    // left untouched would fail.
    engine::Node& canvas = screen.Canvas({640, 1136}, 0.5f);
    engine::Node& cam = engine::SceneManager::CreateRoot("Main Camera");
    cam.AddComponent<engine::Camera>().orthographicSize = 5;
    auto& setting = cam.AddComponent<CameraSetting>();
    setting.canvas = canvas.GetComponent<engine::Canvas>();
    screen.frames.Step(2);
    const std::string name = std::to_string(c.w) + "x" + std::to_string(c.h);
    EXPECT_EQ(canvas.GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, c.match) << name;
    EXPECT_FLOAT_EQ(cam.GetComponent<engine::Camera>()->orthographicSize, c.size) << name;
    // Set from elsewhere, the camera gets its size back on the next frame.
    cam.GetComponent<engine::Camera>()->orthographicSize = 3;
    screen.frames.Step();
    EXPECT_FLOAT_EQ(cam.GetComponent<engine::Camera>()->orthographicSize, c.size) << name;
  }
}

TEST(SafeAreaTest, InsetsInLayoutUnitsMoveTheHeaderAndFooter) {
  Screen screen(1080, 1920);
  // The insets come in the order left, top, right, bottom.
  engine::Screen::SetSafeAreaInsets(0, 96, 0, 132);
  engine::Node& canvas = screen.Canvas({720, 1280}, 0);
  engine::Rect r = mallowfen::SafeArea::GetSafeRect(canvas.GetComponent<engine::Canvas>());
  // The returned rect carries insets and not corners: yMin is the bottom one and yMax the top one.
  // With 1080 pixels over 720 units the scale is 1.5, so 132 becomes 88 and 96 becomes 64.
  EXPECT_FLOAT_EQ(r.yMin(), 88);
  EXPECT_FLOAT_EQ(r.yMax(), 64);
  EXPECT_FLOAT_EQ(r.xMin(), 0);
  EXPECT_FLOAT_EQ(r.xMax(), 0);
  // Without a canvas the insets stay in pixels.
  EXPECT_FLOAT_EQ(mallowfen::SafeArea::GetSafeRect(nullptr).yMin(), 132);

  engine::Node& header = ui::Box(canvas, "header", {.pos = {0, -50}, .anchor = ui::kTop});
  header.AddComponent<HeaderOffseter>();
  engine::Node& footer = ui::Box(canvas, "footer", {.pos = {0, 50}, .anchor = ui::kBottom});
  footer.AddComponent<FooterOffseter>();
  engine::Node& loose = engine::SceneManager::CreateRoot("loose");  // no canvas above
  loose.AddComponent<HeaderOffseter>();
  // Three frames are stepped because an offset applied on each of them would add up; the header
  // has to stop at -114 and the footer at 138.
  screen.frames.Step(3);  // once only
  EXPECT_FLOAT_EQ(header.rect().anchoredPosition.y, -50 - 64);
  EXPECT_FLOAT_EQ(footer.rect().anchoredPosition.y, 50 + 88);
  // With no canvas above it, the object is left where it was.
  EXPECT_FLOAT_EQ(loose.rect().anchoredPosition.y, 0);
}

TEST(SafeAreaTest, RectOffseterKeepsTheOppositeEdgeForEveryPivot) {
  Screen screen(640, 1136);  // one unit per pixel
  engine::Screen::SetSafeAreaInsets(30, 40, 20, 10);
  engine::Node& canvas = screen.Canvas({640, 1136}, 0);
  struct Case {
    const char* edges;
    engine::Vector2 pivot;
  };
  std::vector<Case> cases;
  for (const char* edges : {"left", "right", "top", "bottom", "all"})
    for (float q : {0.0f, 0.5f, 1.0f})
      cases.push_back({edges, {q, q}});
  std::vector<std::pair<engine::Node*, engine::Rect>> made;
  for (const Case& c : cases) {
    engine::Node& n = ui::Box(canvas, std::string(c.edges) + std::to_string(c.pivot.x),
                              {.size = {300, 200}, .pivot = c.pivot});
    // The rect is measured before the offsetter is added, so it is the untouched position.
    made.emplace_back(&n, engine::GetScreenRect(n));
    auto& off = n.AddComponent<RectOffseter>();
    std::string e = c.edges;
    off.left = e == "left" || e == "all";
    off.right = e == "right" || e == "all";
    off.top = e == "top" || e == "all";
    off.bottom = e == "bottom" || e == "all";
  }
  screen.frames.Step(2);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const std::string e = c.edges;
    const std::string name = e + " at pivot " + std::to_string(c.pivot.x);
    engine::Rect before = made[i].second;
    engine::Rect after = engine::GetScreenRect(*made[i].first);
    bool l = e == "left" || e == "all", r = e == "right" || e == "all";
    bool t = e == "top" || e == "all", b = e == "bottom" || e == "all";
    // Every edge is checked in every case: a chosen one moves inwards by its own inset and the
    // others must stay. With "left" alone, the 300-wide panel loses 30 on the left and its right
    // edge does not move.
    EXPECT_NEAR(after.xMin(), before.xMin() + (l ? 30 : 0), 1e-3) << name;
    EXPECT_NEAR(after.xMax(), before.xMax() - (r ? 20 : 0), 1e-3) << name;
    EXPECT_NEAR(after.yMax(), before.yMax() - (t ? 40 : 0), 1e-3) << name;
    EXPECT_NEAR(after.yMin(), before.yMin() + (b ? 10 : 0), 1e-3) << name;
  }
}

TEST(SafeAreaTest, NoCutOutsMoveNothing) {
  Screen screen(640, 1136);
  engine::Node& canvas = screen.Canvas({640, 1136}, 0);
  engine::Node& n = ui::Box(canvas, "panel", {.size = {300, 200}});
  auto& off = n.AddComponent<RectOffseter>();
  off.top = off.bottom = off.left = off.right = true;
  // All three offsetters share one panel, and the rects are compared exactly, so even a tiny shift
  // from any of them would fail.
  n.AddComponent<HeaderOffseter>();
  n.AddComponent<FooterOffseter>();
  engine::Rect before = engine::GetScreenRect(n);
  screen.frames.Step(2);
  EXPECT_EQ(engine::GetScreenRect(n), before);
}

TEST(MenuSceneHierarchyLineUpTest, PutsTheKnownObjectsInTheirPlaces) {
  Screen screen(640, 1136);
  engine::Node& root = engine::SceneManager::CreateRoot("Menu");
  std::vector<std::string> names(MenuSceneHierarchyLineUp::objectNames.begin(),
                                 MenuSceneHierarchyLineUp::objectNames.end());
  std::vector<std::string> shuffled = names;
  // The fixed seed starts every run from the same shuffled order, so a failure can be repeated.
  std::mt19937_64 rng(7);
  std::shuffle(shuffled.begin(), shuffled.end(), rng);
  for (const std::string& n : shuffled) {
    engine::Node& c = root.AddChild(n);
    if (n == "DebugMenu") c.SetActive(false);  // inactive ones count too
  }
  root.AddChild("Unlisted");
  // The reordering happens inside this call, without a frame being stepped.
  root.AddComponent<MenuSceneHierarchyLineUp>().LineUp();
  // The 16 listed objects and the unlisted one make 17, so none was lost or doubled. This has to
  // hold before children are read by index.
  ASSERT_EQ(root.childCount(), 17u);
  // With the first 16 places taken by the listed names in order, the unlisted object can only be
  // last.
  for (std::size_t i = 0; i < 16; ++i)
    EXPECT_EQ(root.GetChild(i)->name(), names[i]) << i;
}

}  // namespace
