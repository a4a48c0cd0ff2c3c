/*
 * Checks where layout groups put their children and how large they make them, by building a small
 * tree, stepping a frame and measuring the rectangles. The groups act during frames.Step(), so a
 * change to a group or child shows up in the measurements only after the next step. InParent turns
 * world corners into offsets from the parent's top left, which lets the expected values be read as
 * sums of padding, cells and spacing.
 */
#include <gtest/gtest.h>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/UiRectMath.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "support/HeadlessApp.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::Vector2;

class LayoutGroupTest : public support::HeadlessApp {
 protected:
  // Member initialisers run before this body, so canvas is already bound although it is declared
  // further down.
  LayoutGroupTest() { canvas.AddComponent<engine::Canvas>(); }
  // The child's rectangle relative to its parent's top-left corner, y down.
  Rect InParent(const Node& child) {
    // Corners run bottom left, top left, top right. Corner 1 is thus the origin for both nodes,
    // and the subtraction for y is reversed to make it grow downwards.
    auto c = engine::GetWorldCorners(child);
    auto p = engine::GetWorldCorners(*child.parent());
    return {c[1].x - p[1].x, p[1].y - c[1].y, c[2].x - c[1].x, c[1].y - c[0].y};
  }
  Node& Panel(Vector2 size) {
    Node& n = canvas.AddChild("panel");
    n.rect().sizeDelta = size;
    return n;
  }
  // With the default flexW of -1 a child gets no part of the surplus width, as c shows in the
  // horizontal test.
  Node& Child(Node& parent, float prefW, float prefH, float flexW = -1) {
    Node& n = parent.AddChild("c" + std::to_string(parent.childCount()));
    auto& le = n.AddComponent<engine::LayoutElement>();
    le.preferredWidthValue = prefW;
    le.preferredHeightValue = prefH;
    le.flexibleWidthValue = flexW;
    return n;
  }
  Node& canvas = engine::SceneManager::CreateRoot("Canvas");
};

TEST_F(LayoutGroupTest, VerticalGroupWithPaddingSpacingAndAlignment) {
  Node& p = Panel({300, 500});
  auto& g = p.AddComponent<engine::VerticalLayoutGroup>();
  // The order is left, right, top, bottom: the first child lands at x = 10, y = 30.
  g.padding = {10, 20, 30, 40};
  g.spacing = 5;
  g.childForceExpandHeight = false;
  g.childForceExpandWidth = false;
  Node& a = Child(p, 100, 50);
  Node& b = Child(p, 200, 70);
  Node& hidden = Child(p, 100, 100);
  // An inactive child takes neither room nor spacing. Counting it would raise the preferred height
  // from 195 to 300.
  hidden.SetActive(false);
  frames.Step();
  EXPECT_EQ(InParent(a), (Rect{10, 30, 100, 50}));
  // 30 top padding + 50 for a + 5 spacing = 85.
  EXPECT_EQ(InParent(b), (Rect{10, 85, 200, 70}));
  EXPECT_FLOAT_EQ(g.preferredHeight(), 30 + 50 + 5 + 70 + 40);
  EXPECT_FLOAT_EQ(g.preferredWidth(), 10 + 200 + 20);

  g.childAlignment = engine::TextAnchor::LowerRight;
  frames.Step();
  // 500 - 40 bottom padding: the stack ends there, right-aligned in 270.
  EXPECT_EQ(InParent(b), (Rect{80, 390, 200, 70}));
  // b starts at 390, so a starts at 390 - 5 - 50 = 335; its left edge is 300 - 20 - 100 = 180.
  EXPECT_EQ(InParent(a), (Rect{180, 335, 100, 50}));
}

TEST_F(LayoutGroupTest, HorizontalGroupSharesTheSurplusByFlexibleSize) {
  Node& p = Panel({400, 100});
  auto& g = p.AddComponent<engine::HorizontalLayoutGroup>();
  // Only the width is exempt from forced expansion. The height keeps its default, so the children
  // fill all 100 units instead of their preferred 40.
  g.childForceExpandWidth = false;
  g.spacing = 10;
  Node& a = Child(p, 100, 40, 1);
  Node& b = Child(p, 50, 40, 3);
  Node& c = Child(p, 60, 40);
  frames.Step();
  // Surplus 400 - (100 + 50 + 60 + 20) = 170, shared 1 : 3.
  EXPECT_EQ(InParent(a), (Rect{0, 0, 142.5f, 100}));
  // b gets 50 + 170 * 3 / 4 = 177.5 and starts after a and one gap, at 142.5 + 10.
  EXPECT_EQ(InParent(b), (Rect{152.5f, 0, 177.5f, 100}));
  EXPECT_EQ(InParent(c), (Rect{340, 0, 60, 100}));
}

TEST_F(LayoutGroupTest, GridFillsRowsAndAFitterSizesTheContent) {
  Node& p = Panel({330, 100});
  // With the pivot on the top edge, the height set by the fitter extends downwards.
  p.rect().pivot = {0.5f, 1};
  auto& g = p.AddComponent<engine::GridLayoutGroup>();
  g.cellSize = {100, 50};
  g.spacing = {10, 5};
  g.padding = {5, 5, 5, 5};
  auto& fit = p.AddComponent<engine::ContentSizeFitter>();
  fit.verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 7; ++i)
    p.AddChild("cell" + std::to_string(i));
  frames.Step();
  // (330 - 10 padding + 10 spacing) / 110 = 3 columns.
  EXPECT_EQ(InParent(*p.GetChild(0)), (Rect{5, 5, 100, 50}));
  // Columns are 110 apart and rows 55: the third cell starts at 5 + 2 * 110, and the fourth opens
  // the second row at 5 + 55.
  EXPECT_EQ(InParent(*p.GetChild(2)), (Rect{225, 5, 100, 50}));
  EXPECT_EQ(InParent(*p.GetChild(3)), (Rect{5, 60, 100, 50}));
  EXPECT_EQ(InParent(*p.GetChild(6)), (Rect{5, 115, 100, 50}));
  EXPECT_FLOAT_EQ(engine::GetSize(p).y, 5 + 3 * 50 + 2 * 5 + 5);

  g.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  // A fixed count replaces the one worked out from the width, so seven cells now need four rows
  // and the panel grows to 225.
  g.constraintCount = 2;
  frames.Step();
  EXPECT_FLOAT_EQ(engine::GetSize(p).y, 5 + 4 * 50 + 3 * 5 + 5);
}

TEST_F(LayoutGroupTest, WrappedTextGrowsItsRowInAVerticalList) {
  Node& p = Panel({200, 100});
  p.rect().pivot = {0.5f, 1};
  auto& g = p.AddComponent<engine::VerticalLayoutGroup>();
  g.childForceExpandHeight = false;
  p.AddComponent<engine::ContentSizeFitter>().verticalFit =
      engine::ContentSizeFitter::FitMode::PreferredSize;
  Node& row = p.AddChild("row");
  auto& t = row.AddComponent<engine::Text>();
  t.fontSize = 20;
  t.text = "あいうえおかきくけこさしすせそ";  // 15 em: 2 lines at 200
  Node& image = p.AddChild("image");
  image.AddComponent<engine::Image>();
  frames.Step();
  // The text is 300 units long, so at a width of 1000 this is the height of a single line.
  float line = t.GetPreferredHeight(1000);
  EXPECT_NEAR(engine::GetSize(row).y, 2 * line, 0.5);
  EXPECT_NEAR(engine::GetSize(row).x, 200, 0.01);
  EXPECT_NEAR(engine::GetSize(p).y, 2 * line, 0.5);  // the image has no sprite: 0 high
  // An element that leaves the layout keeps its own rectangle.
  image.AddComponent<engine::LayoutElement>().ignoreLayout = true;
  // The size is set before the step: a group that still controlled the image would overwrite it
  // there.
  image.rect().sizeDelta = {30, 30};
  frames.Step();
  EXPECT_EQ(engine::GetSize(image), (Vector2{30, 30}));
}

}  // namespace
