#pragma once

#include <string>

#include "engine/math/Color.h"
#include "ui/Rect.h"

namespace engine {
class Image;
class Node;
class ScrollView;
}  // namespace engine
class UICustomGridLayoutGroup;

namespace ui {

// A grid of recycled cells that scrolls up and down inside a masked view at
// `rect`, drawn in `color`. The grid sits on the view's content, "Content",
// which spans the view's width from its top-left corner; the grid itself
// sizes its height (so it has no size fitter). The caller gives the grid
// its cell template, sizes and line count:
//   auto list = ui::VerticalScrollGrid(root, "scroll", rect, color);
//   list.grid.SetCellTemplate(ItemTemplate());
struct ScrollGrid {
  engine::Image& frame;
  engine::ScrollView& scroll;
  UICustomGridLayoutGroup& grid;
};
ScrollGrid VerticalScrollGrid(engine::Node& parent, std::string name, const Rect& rect,
                              engine::Color color);

}  // namespace ui
