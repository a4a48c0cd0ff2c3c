#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
class Canvas;
class CanvasScaler;
}  // namespace engine

// Keeps the 9:16 design picture whole on any screen: wider screens fit the
// UI to the height and show the design height; 9:16 and taller fit the UI
// to the width and widen the camera so the design width stays in view. It
// recomputes when the screen size changes and gives the camera its size
// every frame.
class CameraSetting : public engine::Component {
 public:
  float default_size = 1;
  engine::Vector2 default_ar{9, 16};
  float screen_width = 0;
  float screen_height = 0;
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::CanvasScaler> scaler;
  float orthographicSize = 0;

  virtual void UpdateLayout();

 protected:
  void Start() override;
  void Update() override { UpdateLayout(); }
};
