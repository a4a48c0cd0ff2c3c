/*
 * Turns the pointer's place across the rectangle into a value: press and drag go through ValueAt
 * to Set, which clamps, refreshes the fill and signals real changes.
 */
#include "engine/canvas/Slider.h"

#include <algorithm>

#include "engine/canvas/UiRectMath.h"
#include "engine/scene/Node.h"

namespace engine {

float Slider::ValueAt(Vector2 screen) const {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(node(), screen, local)) return value_;
  const Rect r = GetRect(node());
  if (r.width <= 0) return value_;
  const float t = std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f);
  return minValue + t * (maxValue - minValue);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetValue(ValueAt(e.position));
}

void Slider::OnBeginDrag(PointerEventData& e) {
  if (IsInteractable()) SetValue(ValueAt(e.position));
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) SetValue(ValueAt(e.position));
}

void Slider::Set(float v, bool notify) {
  // minValue may be the larger one for a reversed slider, and std::clamp needs its bounds in
  // order.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  const bool changed = v != value_;
  value_ = v;
  ShowFill();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::ShowFill() {
  if (!fillImage) return;
  const float span = maxValue - minValue;
  // With minValue 10 and maxValue 0, a value of 4 fills (4 - 10) / -10 = 0.6.
  fillImage->SetFillAmount(span == 0 ? 0 : (value_ - minValue) / span);
}

}  // namespace engine
