/*
 * Follows one pointer from press to tap, long tap or drag. OnPointerDown claims the pointer in
 * pointerId, Update turns a long enough press into a long tap, and OnPointerUp reports whichever
 * it became. OnBeginDrag hands the pointer over to draggingId, after which only the drag handlers
 * react to it.
 */
#include "ui/input/TouchInput.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/UiRectMath.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"

void TouchInput::Start() {
  canvas = GetComponentInParent<engine::Canvas>();
  pointerId = INVALID_POINTOR_ID;
}

engine::Vector2 TouchInput::ToLocalPosition(engine::Vector2 screen) const {
  engine::Canvas* c = canvas.get();
  if (!useUIposition || !c) return screen;
  // A camera canvas without its camera has nothing to see the point through.
  if (c->renderMode == engine::RenderMode::ScreenSpaceCamera && !c->worldCamera) return {0, 0};
  engine::Vector2 local;
  if (!engine::ScreenPointToLocalPointInRectangle(node(), screen, local)) return {0, 0};
  return local;
}

void TouchInput::OnPointerDown(engine::PointerEventData& e) {
  // A second finger is ignored while the first press is held.
  if (pointerId != INVALID_POINTOR_ID) return;
  pointerId = e.pointerId;
  pointorPos = ToLocalPosition(e.position);
  isPointorDown = true;
  timePointorDown = engine::Time::realtimeSinceStartup();
  if (onTapStart) onTapStart(pointorPos);
}

void TouchInput::Update() {
  // isLongtap also stops onLongtapStart from being raised again on later frames of the same press.
  if (!isPointorDown || !enableLongTap || isLongtap) return;
  if (engine::Time::realtimeSinceStartup() - timePointorDown >= timeLongtapThreshold) {
    isLongtap = true;
    if (onLongtapStart) onLongtapStart(pointorPos);
  }
}

void TouchInput::OnPointerUp(engine::PointerEventData& e) {
  if (e.pointerId != pointerId || pointerId == INVALID_POINTOR_ID) return;
  pointorPos = ToLocalPosition(e.position);
  // A long tap ends with onLongtapEnd alone; onTap is for presses released before Update saw the
  // threshold pass.
  if (isLongtap) {
    if (onLongtapEnd) onLongtapEnd(pointorPos);
  } else if (isPointorDown) {
    if (onTap) onTap(pointorPos);
  }
  isLongtap = false;
  isPointorDown = false;
  pointerId = INVALID_POINTOR_ID;
}

void TouchInput::CancelTap() {
  if (isLongtap && onLongtapEnd) onLongtapEnd(pointorPos);
  isPointorDown = false;
  isLongtap = false;
  pointerId = INVALID_POINTOR_ID;
}

void TouchInput::CancelDrag() {
  pointerId = INVALID_POINTOR_ID;
  draggingId = INVALID_POINTOR_ID;
  isPointorDown = false;
}

void TouchInput::OnBeginDrag(engine::PointerEventData& e) {
  if (e.pointerId != pointerId || pointerId == INVALID_POINTOR_ID) return;
  // Must come before CancelTap, which clears pointerId. With pointerId cleared, the release after
  // a drag raises no onTap.
  draggingId = pointerId;
  pointorPos = LastDragPos = ToLocalPosition(e.position);
  CancelTap();
  if (onBeginDrag) onBeginDrag(pointorPos);
}

void TouchInput::OnDrag(engine::PointerEventData& e) {
  if (e.pointerId != draggingId || draggingId == INVALID_POINTOR_ID) return;
  engine::Vector2 p = ToLocalPosition(e.position);
  // pointorPos stays at the drag's start, while LastDragPos moves along. Dragging x from 10 to 14
  // and then 20 gives onDraging 4 and 10, but onDragingDelta 4 and 6.
  if (onDraging) onDraging(p - pointorPos);
  if (onDragingDelta) onDragingDelta(p - LastDragPos);
  LastDragPos = p;
}

void TouchInput::OnEndDrag(engine::PointerEventData& e) {
  if (e.pointerId != draggingId || draggingId == INVALID_POINTOR_ID) return;
  draggingId = INVALID_POINTOR_ID;
  pointorPos = ToLocalPosition(e.position);
  if (onEndDrag) onEndDrag(pointorPos);
  // Passes the event's own delta, which is not converted by ToLocalPosition.
  if (onEndDragDelta) onEndDragDelta(pointorPos, e.delta);
}
