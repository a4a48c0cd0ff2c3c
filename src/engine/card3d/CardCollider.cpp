/*
 * Finds which card a ray hits. Colliders add themselves to a shared list when enabled and leave it
 * when disabled; Raycast filters that list by layer, asks Intersect about the remaining cards and
 * keeps the nearest hit.
 */
#include "engine/card3d/CardCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

std::vector<CardCollider*>& Registry() {
  static std::vector<CardCollider*> all;
  return all;
}

}  // namespace

Ray ScreenPointToRay(const Camera& camera, Vector2 screen) {
  return {camera.ScreenToWorldPoint({screen.x, screen.y, 0}), {0, 0, 1}};
}

const std::vector<CardCollider*>& CardCollider::all() {
  return Registry();
}

void CardCollider::OnEnable() {
  auto& all = Registry();
  if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void CardCollider::OnDisable() {
  std::erase(Registry(), this);
}

std::optional<CardHit> CardCollider::Intersect(const Ray& ray, float maxDistance) const {
  const Node& n = node();
  Vector3 p0 = n.TransformPoint({0, 0, 0});
  Vector3 px = n.TransformPoint({1, 0, 0}) - p0;
  Vector3 py = n.TransformPoint({0, 1, 0}) - p0;
  // Left unnormalised: its length cancels out in t, and is near zero when the node's scale has
  // flattened the card.
  Vector3 normal = Vector3::Cross(px, py);
  float len = ray.direction.magnitude();
  if (len < 1e-9f || normal.magnitude() < 1e-12f) return std::nullopt;
  // At unit length t is in world units: from z -10 along (0, 0, 2), a card at z 5 gives t = 15.
  Vector3 dir = ray.direction / len;
  float denom = Vector3::Dot(dir, normal);
  if (std::abs(denom) < 1e-9f) return std::nullopt;  // edge on
  float t = Vector3::Dot(p0 - ray.origin, normal) / denom;
  if (t < 0 || t > maxDistance) return std::nullopt;
  Vector3 hit = ray.origin + dir * t;
  // Tested in local units, so the node's scale sizes the card too: halfSize.x 0.5 at scale 2
  // reaches 1 world unit.
  Vector3 local = n.InverseTransformPoint(hit);
  if (std::abs(local.x) > halfSize.x || std::abs(local.y) > halfSize.y) return std::nullopt;
  return CardHit{const_cast<CardCollider*>(this), const_cast<Node*>(&n), hit, t};
}

std::optional<CardHit> CardCollider::Raycast(const Ray& ray, float maxDistance,
                                             std::uint32_t layerMask) {
  std::optional<CardHit> best;
  for (CardCollider* c : Registry()) {
    if (!c->isActiveAndEnabled()) continue;
    int layer = c->node().layer();
    // A layer outside 0 to 31 has no bit in the mask, and shifting by it would be undefined.
    if (layer < 0 || layer >= 32 || !((layerMask >> layer) & 1u)) continue;
    auto hit = c->Intersect(ray, maxDistance);
    if (hit && (!best || hit->distance < best->distance)) best = hit;
  }
  return best;
}

}  // namespace engine
