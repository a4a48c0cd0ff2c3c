#include "ui/Rect.h"

namespace ui {

void Rect::ApplyTo(engine::UiRect& r) const {
  r.anchorMin = anchor;
  r.anchorMax = anchorMax.value_or(anchor);
  r.pivot = pivot;
  r.anchoredPosition = pos;
  r.sizeDelta = size;
}

Rect Fill(float inset) {
  return Fill(Insets{inset, inset, inset, inset});
}

Rect Fill(const Insets& in) {
  // Centred pivot: the offset is half the difference of opposite insets.
  return {.pos = {(in.left - in.right) / 2, (in.bottom - in.top) / 2},
          .size = {-(in.left + in.right), -(in.bottom + in.top)},
          .anchor = kBottomLeft,
          .pivot = kCenter,
          .anchorMax = engine::Vector2{1, 1}};
}

}  // namespace ui
