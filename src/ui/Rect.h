#pragma once

#include <optional>

#include "engine/math/Vector2.h"
#include "engine/scene/UiRect.h"

namespace ui {

// Anchor and pivot points as fractions of the parent's and the node's own
// rectangle (x right, y up).
inline constexpr engine::Vector2 kCenter{0.5f, 0.5f};
inline constexpr engine::Vector2 kTopLeft{0, 1};
inline constexpr engine::Vector2 kTop{0.5f, 1};
inline constexpr engine::Vector2 kTopRight{1, 1};
inline constexpr engine::Vector2 kLeft{0, 0.5f};
inline constexpr engine::Vector2 kRight{1, 0.5f};
inline constexpr engine::Vector2 kBottomLeft{0, 0};
inline constexpr engine::Vector2 kBottom{0.5f, 0};
inline constexpr engine::Vector2 kBottomRight{1, 0};

// Where a node sits in its parent, in canvas units (640x1136 at the
// reference size), written where the node is made:
//   {.pos = {0, 240}, .size = {560, 120}}                      centred, 240 up
//   {.pos = {20, -16}, .size = {600, 110}, .anchor = ui::kTopLeft,
//    .pivot = ui::kTopLeft}                                   20 in, 16 down
// `pos` is the pivot's offset from the anchor point. With `anchorMax` set
// the node stretches between `anchor` and `anchorMax` and `size` is what it
// has beyond that span (0 = exactly the span); Fill() is the usual case.
struct Rect {
  engine::Vector2 pos{0, 0};
  engine::Vector2 size{100, 100};
  engine::Vector2 anchor = kCenter;
  engine::Vector2 pivot = kCenter;
  std::optional<engine::Vector2> anchorMax = std::nullopt;

  void ApplyTo(engine::UiRect& r) const;
};

// Space kept free inside the parent's edges.
struct Insets {
  float left = 0;
  float bottom = 0;
  float right = 0;
  float top = 0;
};

// The whole parent, less the insets.
Rect Fill(float inset = 0);
Rect Fill(const Insets& insets);

}  // namespace ui
