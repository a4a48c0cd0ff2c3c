#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera;
class CardCollider;

// A ray in world space; `direction` need not be of unit length.
struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};
};

// The ray through a screen point (pixels, origin at the bottom left) along
// the camera's view, from the camera's plane.
Ray ScreenPointToRay(const Camera& camera, Vector2 screen);

struct CardHit {
  CardCollider* collider = nullptr;
  Node* node = nullptr;
  Vector3 point;
  // Along the ray, in world units.
  float distance = 0;
};

// The flat rectangle of a card that touch rays hit: centred on its node,
// in the node's local x-y plane, hit from either side. Only colliders that
// are enabled on nodes active in the hierarchy take part.
class CardCollider : public Component {
 public:
  explicit CardCollider(Vector2 halfSize = {0.5f * 110.0f / 170.0f, 0.5f}) : halfSize(halfSize) {}

  Vector2 halfSize;

  // Where the ray meets this card's rectangle, within `maxDistance`.
  std::optional<CardHit> Intersect(const Ray& ray, float maxDistance) const;

  // The nearest card hit by the ray within `maxDistance` among the nodes
  // whose layer is in `layerMask` (bit n for layer n).
  static std::optional<CardHit> Raycast(const Ray& ray, float maxDistance,
                                        std::uint32_t layerMask = 0xFFFFFFFFu);
  static const std::vector<CardCollider*>& all();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
