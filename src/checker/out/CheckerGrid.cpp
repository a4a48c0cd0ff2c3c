/*
 * Builds the scrolled grid that the checker popups fill, and empties it again. Entries
 * instantiated under the returned node are placed by its layout group, while the size fitter sets
 * its height and the masked view scrolls it vertically.
 */
#include "checker/out/CheckerGrid.h"

#include "app/AppWidgets.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Dropdown.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"

namespace OutGameChecker {

engine::Node& CheckerGrid(engine::Node& root, const ui::Rect& rect, engine::Vector2 cell) {
  engine::Image& view =
      ui::Image(root, "scroll", rect, nullptr, engine::Color::FromRGBA8(0x4A, 0x3A, 0x48));
  view.node().AddComponent<engine::Mask>();
  auto& scroll = view.node().AddComponent<engine::ScrollView>();
  scroll.horizontal = false;
  // Anchored along the view's top edge, the content takes the view's width; its height comes from
  // the fitter below.
  engine::Node& content = ui::Box(
      view.node(), "content",
      {.size = {0, 0}, .anchor = ui::kTopLeft, .pivot = ui::kTopLeft, .anchorMax = ui::kTopRight});
  scroll.content = &content;
  auto& grid = content.AddComponent<engine::GridLayoutGroup>();
  grid.cellSize = cell;
  grid.spacing = {8, 8};
  grid.padding = {.left = 8, .right = 8, .top = 8, .bottom = 8};
  grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  // The padding takes 16, and adding one gap of 8 makes up for the last column having none after
  // it. A width of 580 with cells of 176 gives 572 / 184 = 3.1, cut to 3 columns.
  grid.constraintCount = static_cast<int>((rect.size.x - 16 + 8) / (cell.x + 8));
  content.AddComponent<engine::ContentSizeFitter>().verticalFit =
      engine::ContentSizeFitter::FitMode::PreferredSize;
  return content;
}

void ClearChildren(engine::Node& content) {
  while (content.childCount() > 0) {
    engine::Node* child = content.GetChild(content.childCount() - 1);
    // Stopping at a child already being destroyed keeps the loop from turning on it endlessly.
    if (!child || child->destroying()) break;
    child->DestroyImmediate();
  }
}

engine::Dropdown& CheckerGroupChoice(engine::Node& root, float y) {
  return appui::Choice(root, "ddGroup", {.pos = {0, y}, .size = {300, 64}});
}

}  // namespace OutGameChecker
