#pragma once

#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"

namespace engine {

// A sprite in the world: its pixels divided by the sprite's pixels per unit,
// placed by the node's transform, tinted by `color`.
class SpriteRenderer : public Renderable {
 public:
  SpritePtr sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  BlendMode blend = BlendMode::Alpha;

  void Draw(DrawList& list, const Camera& camera) override;
};

}  // namespace engine
