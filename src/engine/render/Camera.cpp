/*
 * Keeps registries of the enabled cameras and renderables, and converts between world and screen
 * coordinates. Enabling adds a raw pointer and disabling erases it, so an object must be disabled
 * before it is destroyed.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> v;
  return v;
}
std::vector<Renderable*>& Renderables() {
  static std::vector<Renderable*> v;
  return v;
}

}  // namespace

float Camera::pixelsPerUnit() const {
  // The floor keeps the divisor positive. At size 5, a 600-pixel-high screen gives 60 pixels per
  // unit.
  float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
  return Screen::height() / (2 * size);
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
  Vector3 c = node().position();
  float k = pixelsPerUnit();
  return {Screen::width() / 2.0f + (w.x - c.x) * k, Screen::height() / 2.0f + (w.y - c.y) * k,
          w.z - c.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
  Vector3 c = node().position();
  float k = pixelsPerUnit();
  return {c.x + (s.x - Screen::width() / 2.0f) / k, c.y + (s.y - Screen::height() / 2.0f) / k,
          c.z + s.z};
}

Camera* Camera::main() {
  auto cams = all();
  for (Camera* c : cams) {
    if (c->isMain) return c;
  }
  return cams.empty() ? nullptr : cams.front();
}

std::vector<Camera*> Camera::all() {
  std::vector<Camera*> v = Cameras();
  // Sorting a copy leaves the registry in enabling order, and the stable sort keeps that order for
  // equal depths.
  std::stable_sort(v.begin(), v.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return v;
}

void Camera::OnEnable() {
  Cameras().push_back(this);
}
void Camera::OnDisable() {
  std::erase(Cameras(), this);
}

float Renderable::SortDepth() const {
  return node().position().z;
}

// Returns the live list, unsorted; enabling or disabling a renderable while iterating over it can
// invalidate the iterators.
const std::vector<Renderable*>& Renderable::all() {
  return Renderables();
}

void Renderable::OnEnable() {
  Renderables().push_back(this);
}
void Renderable::OnDisable() {
  std::erase(Renderables(), this);
}

}  // namespace engine
