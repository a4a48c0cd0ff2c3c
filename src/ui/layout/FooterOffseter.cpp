/*
 * Raises the node by the bottom safe-area inset; each call adds it to the current position.
 */
#include "ui/layout/FooterOffseter.h"

#include "engine/canvas/Canvas.h"
#include "engine/scene/Node.h"
#include "ui/layout/SafeArea.h"

void FooterOffseter::UpdateLayout() {
  engine::Canvas* c = canvas ? canvas.get() : GetComponentInParent<engine::Canvas>();
  if (!c) return;
  node().rect().anchoredPosition.y += mallowfen::SafeArea::GetSafeRect(c).yMin();
}
