/*
 * Checks UI geometry from the bare anchor arithmetic up to the pixels of a rendered frame. The
 * plain tests work on structs and a lone component; the CanvasTest fixture adds a headless app,
 * where nodes are built first and frames.Step() then draws them. Two y directions meet here: UI
 * coordinates rise from the bottom of a screen 1136 units high, while Pixel counts down from the
 * top.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UiRectMath.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "support/HeadlessApp.h"

namespace {

using engine::Rect;
using engine::Vector2;

class CanvasTest : public support::HeadlessApp {
 protected:
  engine::Node& MakeCanvas() {
    engine::Node& root = engine::SceneManager::CreateRoot("Canvas");
    root.AddComponent<engine::Canvas>();
    root.AddComponent<engine::CanvasScaler>();
    return root;
  }
  // RGBA of a pixel of the last frame, y from the top.
  std::array<int, 4> Pixel(int x, int y) {
    SDL_Rect r{x, y, 1, 1};
    Uint8 p[4];
    // RGBA32 means the bytes lie in memory as R, G, B, A on any host, so p can be indexed by
    // channel. The read sees what was last rendered, so it has to come after a step.
    SDL_RenderReadPixels(app.renderer().sdl(), &r, SDL_PIXELFORMAT_RGBA32, p, 4);
    return {p[0], p[1], p[2], p[3]};
  }
};

// The first five vectors and the parent are the input; pivotAt and size are the expected results.
struct RectCase {
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect parent;
  Vector2 pivotAt;  // in the parent's frame
  Vector2 size;
};

TEST(UiRectMath, AnchorsAndPivotsAgainstKnownRectangles) {
  const RectCase cases[] = {
      // centred point anchors: the pivot sits at the parent's centre
      {{0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 50},
       {-320, -568, 640, 1136},
       {0, 0},
       {100, 50}},
      // stretched over the parent with 10-unit margins
      {{0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -20},
       {-320, -568, 640, 1136},
       {0, 0},
       {620, 1116}},
      // top-left corner, pivot top-left, moved 20 right and 30 down
      {{0, 1},
       {0, 1},
       {0, 1},
       {20, -30},
       {200, 80},
       {-320, -568, 640, 1136},
       {-300, 538},
       {200, 80}},
      // bottom strip of a 400x300 parent whose frame starts at its corner
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 60}, {0, 0, 400, 300}, {200, 10}, {400, 60}},
      // right half, pivot at the right edge
      {{0.5f, 0}, {1, 1}, {1, 0.5f}, {-5, 0}, {0, 0}, {-100, -100, 200, 200}, {95, 0}, {100, 200}},
  };
  // In the top-left case the anchor is the parent's corner (-320, 568), and moving by (20, -30)
  // gives the pivot (-300, 538). In the stretched case the anchors span the whole 640 x 1136, and
  // a sizeDelta of -20 leaves 620 x 1116.
  for (const auto& c : cases) {
    engine::UiRect r{c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta};
    EXPECT_EQ(engine::UiRectPivotInParent(r, c.parent), c.pivotAt);
    EXPECT_EQ(engine::UiRectSize(r, c.parent.size()), c.size);
    Rect local = engine::UiRectLocalRect(r, c.parent.size());
    // The local frame has its origin at the pivot. For the right half, pivot (1, 0.5) and size 100
    // x 200 put the minimum at (-100, -100).
    EXPECT_EQ(local.min(), -Vector2::Scale(c.pivot, c.size));
  }
}

TEST(CanvasScaler, FitsWidthOrHeightOfTheReference) {
  struct Case {
    // Match 0 follows the width and 1 the height. Between them the two ratios blend as a geometric
    // mean: 1280 / 640 = 2 and 1136 / 1136 = 1 give the square root of 2 at 0.5, not 1.5.
    float w, h, match, scale;
  } cases[] = {
      {1080, 1920, 0, 1080 / 640.0f}, {1080, 1920, 1, 1920 / 1136.0f},
      {1080, 2340, 0, 1080 / 640.0f}, {1080, 2340, 1, 2340 / 1136.0f},
      {1200, 1920, 0, 1200 / 640.0f}, {1200, 1920, 1, 1920 / 1136.0f},
      {640, 1136, 0.5f, 1},           {1280, 1136, 0.5f, 1.41421356f},
  };
  engine::CanvasScaler scaler;  // not on a node: the arithmetic alone
  for (const auto& c : cases) {
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ScaleFor(c.w, c.h), c.scale, 1e-4) << c.w << "x" << c.h << " m" << c.match;
  }
}

TEST_F(CanvasTest, FrameCoversTheScreenAndCornersAreScreenPixels) {
  engine::Node& canvas = MakeCanvas();
  engine::Node& box = canvas.AddChild("box");
  box.rect().anchorMin = box.rect().anchorMax = {0, 1};
  box.rect().pivot = {0, 1};
  box.rect().anchoredPosition = {10, -20};
  box.rect().sizeDelta = {100, 50};
  auto c = engine::GetWorldCorners(box);
  // Corner 0 is the bottom left and corner 2 the top right. The box hangs 20 below the screen's
  // top and is 50 high, so it spans y from 1066 to 1116.
  EXPECT_EQ(c[0], (Vector2{10, 1136 - 70}));
  EXPECT_EQ(c[2], (Vector2{110, 1136 - 20}));
  Vector2 local;
  // The local point is measured from the pivot, here the top-left corner: (60, 1091) - (10, 1116)
  // = (50, -25).
  ASSERT_TRUE(engine::ScreenPointToLocalPointInRectangle(box, {60, 1136 - 45}, local));
  EXPECT_EQ(local, (Vector2{50, -25}));
  EXPECT_TRUE(engine::RectangleContainsScreenPoint(box, {60, 1100}));
  EXPECT_FALSE(engine::RectangleContainsScreenPoint(box, {5, 1100}));

  engine::SetSizeWithCurrentAnchors(box, engine::Axis::Horizontal, 300);
  EXPECT_FLOAT_EQ(engine::GetSize(box).x, 300);
  // Scaling works around the pivot, so the top edge stays at 1116 while the right edge moves to 10
  // + 2 * 300 = 610.
  box.transform().localScale = {2, 2, 1};
  c = engine::GetWorldCorners(box);
  EXPECT_EQ(c[2], (Vector2{610, 1116}));
}

TEST_F(CanvasTest, ImagesDrawFilledMaskedAndBlended) {
  engine::Node& canvas = MakeCanvas();
  app.SetClearColor(engine::Color::black());
  // Takes rectangles with y down from the screen's top-left corner, as Pixel does; y is negated
  // because anchored positions grow upwards.
  auto place = [](engine::Node& n, Rect r) {
    n.rect().anchorMin = n.rect().anchorMax = {0, 1};
    n.rect().pivot = {0, 1};
    n.rect().anchoredPosition = {r.x, -r.y};
    n.rect().sizeDelta = r.size();
  };
  engine::Node& bar = canvas.AddChild("bar");
  place(bar, {0, 0, 200, 20});
  auto& fill = bar.AddComponent<engine::Image>();
  fill.SetColor({1, 0, 0});
  fill.SetType(engine::Image::Type::Filled);
  // A quarter of 200 units is 50, so x = 49 is still red and x = 60 shows the black background.
  fill.SetFillAmount(0.25f);

  engine::Node& masked = canvas.AddChild("mask");
  place(masked, {0, 100, 50, 50});
  masked.AddComponent<engine::Mask>().showMaskGraphic = false;
  masked.AddComponent<engine::Image>();
  engine::Node& inner = masked.AddChild("inner");
  // Much larger than the 50-unit mask, so it has to spill over the edges and gives the mask
  // something to cut.
  inner.rect().sizeDelta = {200, 200};
  inner.AddComponent<engine::Image>().SetColor({0, 1, 0});

  engine::Node& half = canvas.AddChild("half");
  place(half, {300, 300, 20, 20});
  auto& hi = half.AddComponent<engine::Image>();
  hi.SetColor({1, 1, 1, 0.5f});
  frames.Step();

  EXPECT_EQ(Pixel(10, 10), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(49, 10)[0], 255);
  EXPECT_EQ(Pixel(60, 10)[0], 0);  // beyond a quarter of the bar
  EXPECT_EQ(Pixel(25, 125)[1], 255);
  EXPECT_EQ(Pixel(60, 125)[1], 0);  // clipped by the mask
  EXPECT_EQ(Pixel(25, 160)[1], 0);
  // Half-transparent white over black gives about 127.5; the tolerance covers rounding in the
  // blend.
  EXPECT_NEAR(Pixel(310, 310)[0], 128, 2);
}

}  // namespace
