#pragma once

// Engine-internal: a UI node's frame as the canvas passes compute it.

#include <algorithm>
#include <array>

#include "engine/math/Rect.h"

namespace engine {
class Node;
class Canvas;
}  // namespace engine

namespace engine::detail {

struct UiFrame {
  Affine2 toScreen;  // local frame to screen pixels
  Rect rect;         // own rectangle in the local frame

  std::array<Vector2, 4> Corners() const {
    return {toScreen.Apply(rect.min()), toScreen.Apply({rect.x, rect.yMax()}),
            toScreen.Apply(rect.max()), toScreen.Apply({rect.xMax(), rect.y})};
  }
  Rect ScreenBounds() const {
    auto c = Corners();
    Vector2 lo = c[0];
    Vector2 hi = c[0];
    for (auto& p : c) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
  }
  bool Contains(Vector2 screen) const {
    Affine2 inv;
    if (!toScreen.Invert(inv)) return false;
    Vector2 p = inv.Apply(screen);
    return p.x >= rect.x && p.y >= rect.y && p.x <= rect.xMax() && p.y <= rect.yMax();
  }
};

UiFrame ChildFrame(const UiFrame& parent, const Node& node);
UiFrame CanvasFrame(const Canvas& canvas);
// The node's frame through its root canvas; false (identity frame) outside.
bool FrameOf(const Node& node, UiFrame& out);

}  // namespace engine::detail
