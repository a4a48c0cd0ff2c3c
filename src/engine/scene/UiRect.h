#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// Rectangle data of a UI node, relative to its parent's rectangle. Anchors
// and pivot are fractions of the parent's and own size (0..1); the anchored
// position is the pivot's offset from the anchor reference point and the size
// delta the size beyond the anchors' span, both in canvas units.
struct UiRect {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};
};

}  // namespace engine
