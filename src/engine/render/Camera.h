#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class DrawList;

// An orthographic camera looking along +z from its node's position.
// Cameras draw in increasing `depth`; each draws the world objects whose
// node layer is in its culling mask, then the canvases attached to it.
class Camera : public Component {
 public:
  // Half the height of the view in world units.
  float orthographicSize = 5;
  int depth = 0;
  std::uint32_t cullingMask = 0xFFFFFFFFu;
  // When set, the camera fills the screen with `backgroundColor` first.
  bool clearBackground = false;
  Color backgroundColor = Color::black();
  // The camera Camera::main() prefers.
  bool isMain = false;

  // Screen pixels (origin bottom left) from a world point; z is the distance
  // in front of the camera.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // The world point under a screen point, at distance `screen.z`.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // Screen pixels per world unit.
  float pixelsPerUnit() const;
  bool Sees(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

  // The enabled camera marked isMain, else the one of lowest depth; nullptr
  // when there is none.
  static Camera* main();
  // Enabled cameras in drawing order.
  static std::vector<Camera*> all();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// A world object drawn by the cameras, sorted by sorting layer, then sorting
// order, then distance (farther first).
class Renderable : public Component {
 public:
  int sortingLayer = 0;
  int sortingOrder = 0;

  virtual void Draw(DrawList& list, const Camera& camera) = 0;
  // The distance used for sorting among equal orders (the node's world z).
  virtual float SortDepth() const;

  static const std::vector<Renderable*>& all();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
