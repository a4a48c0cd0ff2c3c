#pragma once

#include "engine/math/Rect.h"

namespace engine {
class Canvas;
}

namespace mallowfen {

// The safe-area insets of the screen in layout units of a canvas.
class SafeArea {
 public:
  // Left, bottom, right and top insets as the rectangle's xMin, yMin, xMax
  // and yMax (x = L, y = B, width = R - L, height = T - B). Pixels are
  // turned into units by the canvas's scaler: reference width over screen
  // width when it matches the width exactly (match 0), else reference
  // height over screen height; 1 without a canvas or scaler. All zero when
  // the screen has no size.
  static engine::Rect GetSafeRect(const engine::Canvas* canvas);
};

}  // namespace mallowfen
