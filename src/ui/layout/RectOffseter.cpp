#include "ui/layout/RectOffseter.h"

#include "engine/canvas/Canvas.h"
#include "engine/scene/Node.h"
#include "ui/layout/SafeArea.h"

void RectOffseter::UpdateLayout() {
  engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
  if (!canvas) return;
  engine::UiRect& r = node().rect();
  const engine::Vector2 q = r.pivot;
  const engine::Rect insets = mallowfen::SafeArea::GetSafeRect(canvas);
  engine::Vector2 size = r.sizeDelta;
  engine::Vector2 offset{0, 0};
  // Shrinking by an inset moves each edge by its share of the pivot; the
  // offset gives the pulled edge the whole inset and the other edge none.
  if (top) {
    size.y -= insets.yMax();
    offset.y -= insets.yMax() * q.y;
  }
  if (bottom) {
    size.y -= insets.yMin();
    offset.y += insets.yMin() * (1 - q.y);
  }
  if (left) {
    size.x -= insets.xMin();
    offset.x += insets.xMin() * (1 - q.x);
  }
  if (right) {
    size.x -= insets.xMax();
    offset.x -= insets.xMax() * q.x;
  }
  r.anchoredPosition += offset;
  r.sizeDelta = size;
}
