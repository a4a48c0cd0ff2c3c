/*
 * Keeps the insets in one file-wide value and works out the safe area from the current size at
 * each request.
 */
#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace engine {
namespace {

struct Insets {
  float left = 0, top = 0, right = 0, bottom = 0;
};
Insets gInsets;

}  // namespace

Rect Screen::safeArea() {
  float w = static_cast<float>(width());
  float h = static_cast<float>(height());
  float l = std::clamp(gInsets.left, 0.0f, w);
  // Right gets only what left spares, so the width never drops below 0: w = 100 with insets 70 and
  // 50 gives r = 30.
  float r = std::clamp(gInsets.right, 0.0f, w - l);
  float b = std::clamp(gInsets.bottom, 0.0f, h);
  float t = std::clamp(gInsets.top, 0.0f, h - b);
  return {l, b, w - l - r, h - b - t};
}

void Screen::SetSafeAreaInsets(float left, float top, float right, float bottom) {
  gInsets = {std::max(0.0f, left), std::max(0.0f, top), std::max(0.0f, right),
             std::max(0.0f, bottom)};
}

}  // namespace engine
