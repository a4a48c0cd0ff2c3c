/*
 * Works out canvas scale, size and nesting, and reads canvas-group settings by walking from a node
 * up through its parents. Canvases enter a shared list when enabled and leave it when disabled;
 * roots() filters and sorts that list afresh on each call.
 */
#include "engine/canvas/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

std::vector<Canvas*>& Canvases() {
  static std::vector<Canvas*> v;
  return v;
}

}  // namespace

float Canvas::scaleFactor() const {
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
    return scaler->ScaleFor(static_cast<float>(Screen::width()),
                            static_cast<float>(Screen::height()));
  }
  return 1;
}

Vector2 Canvas::size() const {
  float s = scaleFactor();
  return {Screen::width() / s, Screen::height() / s};
}

bool Canvas::isRootCanvas() const {
  for (Node* n = node().parent(); n; n = n->parent()) {
    // Disabled canvases above do not count, so a nested canvas becomes a root when those over it
    // are disabled.
    if (auto* c = n->GetComponent<Canvas>(); c && c->enabled()) return false;
  }
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (Node* n = node().parent(); n; n = n->parent()) {
    if (auto* c = n->GetComponent<Canvas>(); c && c->enabled()) root = c;
  }
  return root;
}

std::vector<Canvas*> Canvas::roots() {
  std::vector<Canvas*> v;
  for (Canvas* c : Canvases()) {
    if (c->isRootCanvas()) v.push_back(c);
  }
  // The stable sort keeps canvases of equal sortingOrder in the order they were enabled.
  std::stable_sort(v.begin(), v.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return v;
}

void Canvas::OnEnable() {
  Canvases().push_back(this);
}
void Canvas::OnDisable() {
  std::erase(Canvases(), this);
}

float CanvasScaler::ScaleFor(float w, float h) const {
  float rw = referenceResolution.x > 0 ? referenceResolution.x : 1;
  float rh = referenceResolution.y > 0 ? referenceResolution.y : 1;
  // An empty screen gives 1, which keeps the logarithms below finite and size() from dividing by
  // zero.
  if (w <= 0 || h <= 0) return 1;
  float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  if (m == 0) return w / rw;
  if (m == 1) return h / rh;
  float lw = std::log2(w / rw);
  float lh = std::log2(h / rh);
  // On a 1280 x 1136 screen with a 640 x 1136 reference the logarithms are 1 and 0, so a match of
  // 0.5 gives 2^0.5, about 1.41.
  return std::pow(2.0f, lw + (lh - lw) * m);
}

bool GroupsAllowInteraction(const Node& node) {
  for (const Node* n = &node; n; n = n->parent()) {
    for (CanvasGroup* g : n->GetComponents<CanvasGroup>()) {
      if (!g->isActiveAndEnabled()) continue;
      if (!g->interactable) return false;
      // Stops the walk at once: neither the parents nor later groups on this same node are asked.
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

float GroupAlpha(const Node& node) {
  float a = 1;
  for (const Node* n = &node; n; n = n->parent()) {
    for (CanvasGroup* g : n->GetComponents<CanvasGroup>()) {
      if (!g->isActiveAndEnabled()) continue;
      a *= g->alpha;
      if (g->ignoreParentGroups) return a;
    }
  }
  return a;
}

}  // namespace engine
