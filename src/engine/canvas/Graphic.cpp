/*
 * Keeps the list of enabled graphics and draws each from a cached mesh in local coordinates, which
 * Render rebuilds when needed and then transforms, tints and fades into a scratch buffer.
 */
#include "engine/canvas/Graphic.h"

#include <algorithm>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/UiFrame.h"
#include "engine/canvas/UiRectMath.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// Graphics stand in the order they were enabled, not in drawing order.
std::vector<Graphic*>& Graphics() {
  static std::vector<Graphic*> v;
  return v;
}

}  // namespace

float Graphic::canvasScale() const {
  Canvas* c = FindRootCanvas(node());
  return c ? c->scaleFactor() : 1;
}

void Graphic::OnPopulateMesh(VertexHelper& vh, const Rect& rect) {
  vh.AddRect(rect, color_, {0, 1}, {1, 0});
}

void Graphic::Render(DrawList& list, const detail::UiFrame& frame, float alpha) {
  if (dirty_ || !(frame.rect == meshRect_)) {
    mesh_.Clear();
    OnPopulateMesh(mesh_, frame.rect);
    meshRect_ = frame.rect;
    dirty_ = false;
  }
  const auto& v = mesh_.vertices();
  // The mesh is already up to date here, even for a fully transparent graphic.
  if (v.empty() || alpha <= 0) return;
  scratch_.resize(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    // Tint and alpha touch the copy alone, so changing them needs no rebuild.
    Color c = v[i].color * tint_;
    c.a *= alpha;
    scratch_[i] = {frame.toScreen.Apply(v[i].position), c, v[i].uv};
  }
  auto tex = mainTexture();
  list.SetBlendMode(blend);
  list.AddTriangles(tex.get(), scratch_.data(), static_cast<int>(scratch_.size()),
                    mesh_.indices().data(), static_cast<int>(mesh_.indices().size()));
}

const std::vector<Graphic*>& Graphic::all() {
  return Graphics();
}

void Graphic::OnEnable() {
  Graphics().push_back(this);
  SetVerticesDirty();
}

void Graphic::OnDisable() {
  std::erase(Graphics(), this);
}

}  // namespace engine
