/*
 * Lowers the node by the top inset, which GetSafeRect returns as yMax, not a height.
 */
#include "ui/layout/HeaderOffseter.h"

#include "engine/canvas/Canvas.h"
#include "engine/scene/Node.h"
#include "ui/layout/SafeArea.h"

void HeaderOffseter::UpdateLayout() {
  engine::Canvas* c = canvas ? canvas.get() : GetComponentInParent<engine::Canvas>();
  if (!c) return;
  node().rect().anchoredPosition.y -= mallowfen::SafeArea::GetSafeRect(c).yMax();
}
