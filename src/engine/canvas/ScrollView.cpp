/*
 * Moves a content node inside a view by drag, wheel or code, and holds it to the edges as
 * movementType asks. Drag and wheel handlers move the content at once; LateUpdate then adds
 * spring-back and inertia, measures drag speed, and raises onValueChanged if the bounds or
 * position differ from the previous frame. The view and content bounds, both in the view's frame,
 * are cached members, so UpdateBounds has to run before CalculateOffset or NormalizedFromBounds is
 * used.
 */
#include "engine/canvas/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/canvas/UiRectMath.h"
#include "engine/canvas/UiSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {

// Turns an overshoot into a damped distance that approaches the view size but stays below it, with
// the sign of `over`. For 100 over a view of 200: 1 - 1 / 1.275 is about 0.216, giving about 43.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - (1 / ((std::abs(over) * 0.55f / viewSize) + 1))) * viewSize *
         (over < 0 ? -1.0f : 1.0f);
}

// One step of a critically damped spring; `e` approximates exp(-x). The caller keeps `velocity`
// between frames, and `dt` must be above zero.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the step reached or passed the target from either side. The value then lands on the
  // target and the velocity becomes zero, so the spring does not swing back.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = (out - target) / dt;
  }
  return out;
}

}  // namespace

Node& ScrollView::view() const {
  return viewport ? *viewport : node();
}

Vector2 ScrollView::ContentPosition() const {
  return content ? content->rect().anchoredPosition : Vector2{};
}

// An axis that is switched off keeps its coordinate. SetNormalizedAxis writes the position
// directly, so it can move such an axis.
void ScrollView::SetContentPosition(Vector2 p) {
  if (!content) return;
  Vector2& at = content->rect().anchoredPosition;
  if (!horizontal) p.x = at.x;
  if (!vertical) p.y = at.y;
  at = p;
}

void ScrollView::UpdateBounds() {
  Node& v = view();
  viewBounds_ = GetRect(v);
  if (!content) {
    contentBounds_ = {};
    return;
  }
  // The content's corners in the view's frame.
  Affine2 toView;
  LocalToScreen(v).Invert(toView);
  Affine2 m = toView * LocalToScreen(*content);
  Rect r = GetRect(*content);
  Vector2 a = m.Apply(r.min());
  Vector2 b = m.Apply(r.max());
  // A negative scale can swap the corners, so they are sorted again.
  Vector2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
  Vector2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
  contentBounds_ = Rect::MinMax(lo, hi);
  // Content smaller than the view counts as the view's size around its pivot.
  Vector2 pivot = content->rect().pivot;
  // A view 200 high with content of 100 and pivot y 1 lowers the bottom by 100 and leaves the top
  // alone; pivot 0.5 would add 50 on both sides. Afterwards the content bounds are at least as
  // large as the view on both axes.
  Vector2 excess = viewBounds_.size() - contentBounds_.size();
  if (excess.x > 0) {
    contentBounds_.x -= excess.x * pivot.x;
    contentBounds_.width += excess.x;
  }
  if (excess.y > 0) {
    contentBounds_.y -= excess.y * pivot.y;
    contentBounds_.height += excess.y;
  }
}

// Returns the correction that closes a gap at an edge if the content were moved by `delta` from
// where it was measured. With the view from 0 to 200 and content from 0 to 500, a delta of 30
// leaves a gap of 30 on the left, so the offset is -30.
Vector2 ScrollView::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Vector2 min = contentBounds_.min() + delta;
  Vector2 max = contentBounds_.max() + delta;
  if (horizontal) {
    if (min.x > viewBounds_.xMin()) {
      offset.x = viewBounds_.xMin() - min.x;
    } else if (max.x < viewBounds_.xMax()) {
      offset.x = viewBounds_.xMax() - max.x;
    }
  }
  if (vertical) {
    if (max.y < viewBounds_.yMax()) {
      offset.y = viewBounds_.yMax() - max.y;
    } else if (min.y > viewBounds_.yMin()) {
      offset.y = viewBounds_.yMin() - min.y;
    }
  }
  return offset;
}

Vector2 ScrollView::normalizedPosition() {
  // Pending layout is settled first, since it may change the content's size.
  detail::EnsureLayout(node());
  UpdateBounds();
  return NormalizedFromBounds();
}

// 0 means the left or bottom edges meet, 1 the right or top ones. With view 0 to 200 and content
// -150 to 350, the result is 150 / 300 = 0.5. Overscrolled content gives values outside 0 to 1.
Vector2 ScrollView::NormalizedFromBounds() const {
  Vector2 out;
  for (int axis = 0; axis < 2; ++axis) {
    float cs = axis == 0 ? contentBounds_.width : contentBounds_.height;
    float vs = axis == 0 ? viewBounds_.width : viewBounds_.height;
    float cmin = axis == 0 ? contentBounds_.x : contentBounds_.y;
    float vmin = axis == 0 ? viewBounds_.x : viewBounds_.y;
    float v;
    // Content that just fills the view has no range to divide by, so the answer is simply one end
    // or the other.
    if (cs <= vs + 0.001f) {
      v = vmin > cmin + 0.001f ? 1.0f : 0.0f;
    } else {
      v = (vmin - cmin) / (cs - vs);
    }
    (axis == 0 ? out.x : out.y) = v;
  }
  return out;
}

void ScrollView::SetNormalizedPosition(Vector2 p) {
  SetNormalizedAxis(p.x, 0);
  SetNormalizedAxis(p.y, 1);
}

void ScrollView::SetNormalizedAxis(float value, int axis) {
  if (!content) return;
  detail::EnsureLayout(node());
  UpdateBounds();
  float cs = axis == 0 ? contentBounds_.width : contentBounds_.height;
  float vs = axis == 0 ? viewBounds_.width : viewBounds_.height;
  float cmin = axis == 0 ? contentBounds_.x : contentBounds_.y;
  float vmin = axis == 0 ? viewBounds_.x : viewBounds_.y;
  float hidden = cs - vs;
  // The inverse of NormalizedFromBounds: value 0.5 with 300 hidden puts the content's lower edge
  // 150 before the view's. The value is not clamped.
  float wantMin = vmin - value * hidden;
  Vector2& at = content->rect().anchoredPosition;
  float& coord = axis == 0 ? at.x : at.y;
  float next = coord + wantMin - cmin;
  // A negligible change leaves both position and inertia alone; a real one stops the glide on this
  // axis, so the content stays where it was put.
  if (std::abs(next - coord) > 0.01f) {
    coord = next;
    (axis == 0 ? velocity_.x : velocity_.y) = 0;
    UpdateBounds();
  }
}

void ScrollView::OnBeginDrag(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  UpdateBounds();
  ScreenPointToLocalPointInRectangle(view(), e.position, pointerStart_);
  // Drags are computed from these two starting points instead of summing small moves, so errors do
  // not build up.
  contentStart_ = ContentPosition();
  dragging_ = true;
}

void ScrollView::OnDrag(PointerEventData& e) {
  if (!dragging_ || !isActiveAndEnabled() || !content) return;
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(view(), e.position, local)) return;
  UpdateBounds();
  Vector2 position = contentStart_ + (local - pointerStart_);
  // The bounds describe the current position, so the offset is asked for the distance from there,
  // not from the drag's start.
  Vector2 offset = CalculateOffset(position - ContentPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    // The offset has already brought the content back to the edge; this lets part of the overshoot
    // through again. An offset of -100 in a view of 200 leaves it about 43 past the edge.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.height);
  }
  SetContentPosition(position);
}

void ScrollView::OnEndDrag(PointerEventData&) {
  // The velocity is kept, so LateUpdate can let the content glide on.
  dragging_ = false;
}

void ScrollView::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  UpdateBounds();
  // The y sign is flipped because wheel up should move the content down, and UI y grows upwards.
  Vector2 delta{e.scrollDelta.x, -e.scrollDelta.y};
  if (vertical && !horizontal) {
    // A view that scrolls along one axis follows the stronger wheel direction, so an ordinary
    // wheel also drives a horizontal list.
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = ContentPosition() + delta * (40.0f * scrollSensitivity);
  // Elastic content may pass the edge here; LateUpdate pulls it back.
  if (movementType == MovementType::Clamped)
    position += CalculateOffset(position - ContentPosition());
  SetContentPosition(position);
}

void ScrollView::OnDisable() {
  dragging_ = false;
  velocity_ = {0, 0};
}

void ScrollView::LateUpdate() {
  if (!content) return;
  UpdateBounds();
  float dt = Time::unscaledDeltaTime();
  Vector2 offset = CalculateOffset({0, 0});
  if (!dragging_ && dt > 0 && (offset != Vector2{0, 0} || velocity_ != Vector2{0, 0})) {
    Vector2 position = ContentPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& pos = axis == 0 ? position.x : position.y;
      float& vel = axis == 0 ? velocity_.x : velocity_.y;
      float off = axis == 0 ? offset.x : offset.y;
      if (movementType == MovementType::Elastic && off != 0) {
        float speed = vel;
        // The spring starts from the current glide velocity, so a fling runs past the edge
        // smoothly before returning.
        pos = SmoothDamp(pos, pos + off, speed, elasticity, dt);
        if (std::abs(speed) < 1) speed = 0;
        vel = speed;
      } else if (inertia) {
        // Raising the rate to `dt` makes the slowdown independent of frame rate: at rate 0.25, two
        // half-second steps keep half each, the same as one full second.
        vel *= std::pow(decelerationRate, dt);
        if (std::abs(vel) < 1) vel = 0;
        pos += vel * dt;
      } else {
        vel = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      position += CalculateOffset(position - ContentPosition());
    }
    SetContentPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    Vector2 v = (ContentPosition() - prevPosition_) / dt;
    // Blends in the speed measured since the last frame so that one jerky frame does not decide
    // the fling: at dt 0.02 the new value weighs 0.2.
    velocity_ = Vector2::Lerp(velocity_, v, dt * 10);
  }
  UpdateBounds();
  // The first frame has nothing to compare with, so it raises no event.
  if (hasPrev_ && (!(viewBounds_ == prevView_) || !(contentBounds_ == prevContent_) ||
                   ContentPosition() != prevPosition_)) {
    onValueChanged.Invoke(NormalizedFromBounds());
  }
  // Saved after the event, so a move that a listener makes through SetNormalizedPosition does not
  // raise another event next frame.
  prevView_ = viewBounds_;
  prevContent_ = contentBounds_;
  prevPosition_ = ContentPosition();
  hasPrev_ = true;
}

}  // namespace engine
