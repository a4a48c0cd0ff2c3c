/*
 * Fits the camera and canvas scaler to the screen's aspect ratio.
 */
#include "ui/layout/CameraSetting.h"

#include "engine/canvas/Canvas.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"

void CameraSetting::Start() {
  camera = GetComponent<engine::Camera>();
  if (camera) orthographicSize = camera->orthographicSize;
  if (canvas) scaler = canvas->GetComponent<engine::CanvasScaler>();
  UpdateLayout();
}

void CameraSetting::UpdateLayout() {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  if (w <= 0 || h <= 0) return;
  // The stored size starts at 0, so the first valid screen always computes.
  if (w != screen_width || h != screen_height) {
    screen_width = w;
    screen_height = h;
    float a = w / h;
    float match = 0;
    if (a > 0.5625f) {
      match = 1;
      a = 0.5625f;
    }
    if (scaler) scaler->matchWidthOrHeight = match;
    // A 1080x2400 screen has a = 0.45, giving 1.25 times default_size; wider screens were capped
    // above and get exactly default_size.
    orthographicSize = default_size * 0.5625f / a;
  }
  if (camera) camera->orthographicSize = orthographicSize;
}
