/*
 * Builds the scroll view from the outside in: a masked frame with the ScrollView, then the content
 * node that carries the grid.
 */
#include "ui/grid/ScrollGrid.h"

#include <utility>

#include "engine/canvas/Canvas.h"
#include "ui/Layout.h"
#include "ui/grid/UICustomGridLayoutGroup.h"

namespace ui {

ScrollGrid VerticalScrollGrid(engine::Node& parent, std::string name, const Rect& rect,
                              engine::Color color) {
  engine::Image& frame = Image(parent, std::move(name), rect, nullptr, color);
  frame.node().AddComponent<engine::Mask>();
  auto& scroll = frame.node().AddComponent<engine::ScrollView>();
  scroll.horizontal = false;
  // Anchored to both top corners, the content follows the frame's width; its height is 0 until the
  // grid sizes it.
  engine::Node& content =
      Box(frame.node(), "Content",
          {.size = {0, 0}, .anchor = kTopLeft, .pivot = kTopLeft, .anchorMax = kTopRight});
  scroll.content = &content;
  return {frame, scroll, content.AddComponent<UICustomGridLayoutGroup>()};
}

}  // namespace ui
