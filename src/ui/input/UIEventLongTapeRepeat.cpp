/*
 * Moves a press from tapped to longTapped; the two are never true together.
 */
#include "ui/input/UIEventLongTapeRepeat.h"

#include "engine/scene/Time.h"

void UIEventLongTapeRepeat::OnPointerDown(engine::PointerEventData&) {
  tapped = true;
  longTapped = false;
  timeLogTap = 0;
  timeTapStart = engine::Time::realtimeSinceStartup();
}

void UIEventLongTapeRepeat::Update() {
  if (tapped) {
    if (engine::Time::realtimeSinceStartup() - timeTapStart >= logtapThreshold) {
      tapped = false;
      longTapped = true;
    }
  } else if (longTapped) {
    timeLogTap += engine::Time::deltaTime();
    // Counting starts after the threshold, so by default the first onLongtap comes about 0.3 + 0.1
    // seconds into the press. Time beyond repeatTime is dropped.
    if (timeLogTap >= repeatTime) {
      timeLogTap = 0;
      onLongtap.Invoke();
    }
  }
}

void UIEventLongTapeRepeat::OnPointerUp(engine::PointerEventData& e) {
  if (longTapped && !e.dragging) onUp.Invoke();
  longTapped = false;
  timeLogTap = 0;
  if (tapped) {
    tapped = false;
    if (!e.dragging) onClick.Invoke();
  }
}
