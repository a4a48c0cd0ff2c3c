/*
 * Turns the screen's safe area into four edge insets in canvas units.
 */
#include "ui/layout/SafeArea.h"

#include "engine/canvas/Canvas.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"

namespace mallowfen {

engine::Rect SafeArea::GetSafeRect(const engine::Canvas* canvas) {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  if (w <= 0 || h <= 0) return {};
  const engine::Rect a = engine::Screen::safeArea();
  float k = 1;
  if (canvas) {
    if (auto* scaler = canvas->node().GetComponentInParent<engine::CanvasScaler>()) {
      // Canvas units per pixel, along the side the scaler matches; without a scaler the insets
      // stay in pixels.
      k = scaler->matchWidthOrHeight == 0 ? scaler->referenceResolution.x / w
                                          : scaler->referenceResolution.y / h;
    }
  }
  const float left = a.x * k;
  const float bottom = a.y * k;
  const float right = (w - (a.x + a.width)) * k;
  const float top = (h - (a.y + a.height)) * k;
  // Packed so that xMin, yMin, xMax and yMax read as left, bottom, right and top. Insets of 30 at
  // the bottom and 60 at the top give y 30 and height 30.
  return {left, bottom, right - left, top - bottom};
}

}  // namespace mallowfen
