#pragma once

#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"

namespace engine {
class Canvas;
class CanvasScaler;
class Image;
}  // namespace engine

// Fills the margins between the canvas and the fixed design frame with four
// bars, laid out again whenever either size changes. Each bar carries a mask
// shape laid out over the same margin; the engine has no sprite masks yet,
// so the mask's layout is kept without effect.
class common_outside : public engine::Component {
 public:
  // A bar's mask: a node whose transform takes the margin's place, drawn
  // simply (scaled) or sliced (given a drawing size).
  struct SpriteMask {
    engine::Ref<engine::Node> node;
    engine::SpritePtr sprite;
    bool sliced = false;
    engine::Vector2 size{0, 0};  // the sliced drawing size
  };

  // Fields in the game's order.
  engine::Ref<engine::Node> top;
  engine::Ref<engine::Node> bottom;
  engine::Ref<engine::Node> left;
  engine::Ref<engine::Node> right;
  SpriteMask maskTop;
  SpriteMask maskBottom;
  SpriteMask maskLeft;
  SpriteMask maskRight;
  engine::Ref<engine::Image> template_;  // `template` in the game; destroyed at start
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::CanvasScaler> canvasScaler;
  engine::Ref<engine::Node> canvasRect;
  engine::Ref<engine::Node> frameRect;
  float canvasWidth = 0;
  float canvasHeight = 0;
  float frameWidth = 0;
  float frameHeight = 0;
  bool firstFrame = false;

 protected:
  void Start() override;
  void Update() override;

 private:
  static void LayoutMask(SpriteMask& mask, float x, float y, float sx, float sy);
};
