/*
 * Times a press in Update and ends it as either a long tap or a click.
 */
#include "ui/input/UIEventLongTap.h"

#include "engine/scene/Time.h"

void UIEventLongTap::OnPointerDown(engine::PointerEventData&) {
  bTapped = true;
  timeTapStart = engine::Time::realtimeSinceStartup();
}

void UIEventLongTap::Update() {
  if (!bTapped) return;
  if (engine::Time::realtimeSinceStartup() - timeTapStart >= logtapThreshold) {
    // Cleared before the event, so the later release raises no click.
    bTapped = false;
    onLongtap.Invoke();
  }
}

void UIEventLongTap::OnPointerUp(engine::PointerEventData& e) {
  if (!bTapped) return;
  bTapped = false;
  if (!e.dragging) onClick.Invoke();
}
