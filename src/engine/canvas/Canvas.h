#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

// The root of a UI tree. Its frame covers the screen at the scale its
// CanvasScaler chooses. Overlay canvases draw after every camera; a camera
// canvas draws right after its camera's world objects (over them), as overlay
// when it has no camera. Among canvases of one place, lower sortingOrder first.
// A canvas below another canvas is part of that one.
class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;
  int sortingOrder = 0;

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // The canvas's size in canvas units.
  Vector2 size() const;
  bool isRootCanvas() const;
  Canvas* rootCanvas();

  // Enabled root canvases in drawing order.
  static std::vector<Canvas*> roots();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// Scales a canvas from a reference resolution: with a match of 0 the canvas
// is as wide as the reference, with 1 as high, between the two the scale is
// interpolated on a logarithmic scale.
class CanvasScaler : public Component {
 public:
  Vector2 referenceResolution{640, 1136};
  float matchWidthOrHeight = 0;
  // Reference pixels per unit of sprites (sprite sizes are divided by their own
  // pixels per unit and multiplied by this).
  float referencePixelsPerUnit = 100;

  float ScaleFor(float screenWidth, float screenHeight) const;
};

// Alpha, interactability and input blocking for a subtree. Alphas of nested
// groups multiply; either flag off anywhere above turns it off below, unless
// a group ignores its parents.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// Clips the drawing and the input of its node's subtree to the node's
// rectangle. The node's own graphic is drawn only when showMaskGraphic is set
// (it still receives input when it is an input target).
class Mask : public Component {
 public:
  bool showMaskGraphic = true;
};

// Whether a node is interactable by its canvas groups.
bool GroupsAllowInteraction(const Node& node);
// The product of the canvas-group alphas above and on the node.
float GroupAlpha(const Node& node);

}  // namespace engine
