/*
 * Exercises the canvas widgets and world text through a headless app, with each test building its
 * own nodes under a shared canvas root. A test sets up nodes and components, steps a frame, then
 * checks either component state or the pixels read back from the renderer. Input goes through the
 * UI driver, which works on the same app and frame stepper as the fixture. Expected positions rest
 * on a 640 x 1136 screen.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Text.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "support/HeadlessApp.h"
#include "support/UiDriver.h"

namespace {

using engine::Node;
using engine::Vector2;

class WidgetsTest : public support::HeadlessApp {
 protected:
  WidgetsTest() {
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();
    app.SetClearColor(engine::Color::black());
  }
  // Reads one rendered pixel as R, G, B, A bytes, with y counted down from the top; step a frame
  // first so that there is something to read.
  std::array<int, 4> Pixel(int x, int y) {
    SDL_Rect r{x, y, 1, 1};
    Uint8 p[4];
    SDL_RenderReadPixels(app.renderer().sdl(), &r, SDL_PIXELFORMAT_RGBA32, p, 4);
    return {p[0], p[1], p[2], p[3]};
  }
  // Member initialisers run before the constructor body, so this root exists by the time the body
  // adds components to it.
  Node& canvas = engine::SceneManager::CreateRoot("Canvas");
  support::UiDriver ui{app, frames};
};

// Records presses and releases with their real times.
class PressLog : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler {
 public:
  // If neither handler runs, both times stay at -1 and their difference is 0, which fails the
  // duration check.
  double downAt = -1;
  double upAt = -1;
  void OnPointerDown(engine::PointerEventData&) override {
    downAt = engine::Time::realtimeSinceStartup();
  }
  void OnPointerUp(engine::PointerEventData&) override {
    upAt = engine::Time::realtimeSinceStartup();
  }
};

TEST_F(WidgetsTest, LongPressHoldsForTheAskedTime) {
  Node& n = canvas.AddChild("pad");
  n.rect().sizeDelta = {200, 200};
  n.AddComponent<engine::Image>();
  auto& log = n.AddComponent<PressLog>();
  frames.Step();
  ASSERT_TRUE(ui.LongPress("Canvas/pad", 0.5f));
  // The release comes one 60 Hz frame after the hold, about 0.517 s in all; the tolerance is
  // slightly over one frame.
  EXPECT_NEAR(log.upAt - log.downAt, 0.5 + 1 / 60.0, 0.02);
}

TEST_F(WidgetsTest, HorizontalScrollViewReadsAndWritesItsPosition) {
  Node& view = canvas.AddChild("Strip");
  view.rect().sizeDelta = {400, 100};
  view.AddComponent<engine::Image>();
  view.AddComponent<engine::Mask>();
  auto& scroll = view.AddComponent<engine::ScrollView>();
  scroll.vertical = false;
  scroll.movementType = engine::ScrollView::MovementType::Clamped;
  Node& content = view.AddChild("Content");
  content.rect().anchorMin = {0, 0};
  content.rect().anchorMax = {0, 1};
  content.rect().pivot = {0, 0.5f};
  // The x anchors coincide, so the width is 1200; the y anchors span the view, so 0 means its full
  // height. The travel is 1200 - 400 = 800.
  content.rect().sizeDelta = {1200, 0};
  scroll.content = &content;
  frames.Step();
  EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 0, 1e-4);  // the left end
  scroll.SetHorizontalNormalizedPosition(1);
  EXPECT_NEAR(content.rect().anchoredPosition.x, -800, 0.01);
  // Dragging right from the right end moves back (from where the drag began,
  // the first 60-pixel step); clamped at the left end.
  scroll.inertia = false;
  Vector2 c = ui.CenterOf(view);
  // Five steps of 60: the first only begins the drag, the other four move 240, so -800 becomes
  // -560.
  ui.Drag(c, c + Vector2{300, 0}, 5);
  EXPECT_NEAR(content.rect().anchoredPosition.x, -560, 0.01);
  // Steps of 180 leave 720 of movement, more than the remaining 560, so the clamp decides the
  // result.
  ui.Drag(c, c + Vector2{900, 0}, 5);
  ui.Step(30);
  EXPECT_NEAR(content.rect().anchoredPosition.x, 0, 0.01);
  EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 0, 1e-4);
}

TEST_F(WidgetsTest, GroupAlphaFadesEverythingBelowIt) {
  Node& panel = canvas.AddChild("panel");
  panel.rect().sizeDelta = {200, 200};
  panel.AddComponent<engine::CanvasGroup>().alpha = 0.5f;
  Node& inner = panel.AddChild("inner");
  inner.rect().sizeDelta = {100, 100};
  auto& img = inner.AddComponent<engine::Image>();
  img.SetColor({1, 1, 1, 0.5f});
  frames.Step();
  // White over black at a quarter alpha gives 255 x 0.25, about 64, at the screen's centre.
  EXPECT_NEAR(Pixel(320, 568)[0], 64, 2);  // 0.5 x 0.5
  // Alpha 0 skips the subtree.
  panel.GetComponent<engine::CanvasGroup>()->alpha = 0;
  frames.Step();
  EXPECT_EQ(Pixel(320, 568)[0], 0);
}

TEST_F(WidgetsTest, SafeAreaIsTheScreenLessItsInsets) {
  EXPECT_EQ(engine::Screen::safeArea(), (engine::Rect{0, 0, 640, 1136}));
  engine::Screen::SetSafeAreaInsets(10, 40, 20, 30);
  // Width is 640 - 10 - 20 and height 1136 - 40 - 30; the fourth inset becomes the rect's y.
  EXPECT_EQ(engine::Screen::safeArea(), (engine::Rect{10, 30, 610, 1066}));
  engine::Screen::SetSafeAreaInsets(0, 2000, 0, 0);  // more than the screen
  EXPECT_EQ(engine::Screen::safeArea().height, 0);
  engine::Screen::SetSafeAreaInsets(0, 0, 0, 0);
}

TEST_F(WidgetsTest, WorldTextDrawsWhereItsNodeIs) {
  engine::Node& camNode = engine::SceneManager::CreateRoot("Camera");
  // Half the height is 5.68 units, so 568 / 5.68 gives 100 pixels per unit.
  camNode.AddComponent<engine::Camera>().orthographicSize = 5.68f;
  engine::Node& label = engine::SceneManager::CreateRoot("Label");
  label.transform().localPosition = {-2, 2, 0};
  auto& t = label.AddComponent<engine::WorldText>();
  t.text = "■";
  t.fontSize = 1.2f;
  t.extents = {2, 2};
  t.color = {0, 0, 1};
  frames.Step();
  // World (-2, 2) is 200 pixels left of and above the centre.
  EXPECT_GT(Pixel(120, 368)[2], 200);
  // The mirrored point, 200 pixels right of centre, must stay dark, so a misplaced or oversized
  // glyph fails.
  EXPECT_LT(Pixel(520, 368)[2], 10);
}

}  // namespace
