#pragma once

#include <memory>
#include <vector>

#include "engine/canvas/LayoutElement.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace engine {

namespace detail {
struct UiFrame;
}

// A vertex of a UI mesh, in the graphic's local frame (canvas units).
struct UiVertex {
  Vector2 position;
  Color color = Color::white();
  Vector2 uv;
};

// The mesh a graphic fills: vertices and triangles by index.
class VertexHelper {
 public:
  void Clear() {
    vertices_.clear();
    indices_.clear();
  }
  int currentVertCount() const { return static_cast<int>(vertices_.size()); }
  int currentIndexCount() const { return static_cast<int>(indices_.size()); }
  void AddVert(Vector2 position, Color color, Vector2 uv) {
    vertices_.push_back({position, color, uv});
  }
  void AddTriangle(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
  }
  // Four corners: bottom left, top left, top right, bottom right.
  void AddUIVertexQuad(const UiVertex quad[4]) {
    int base = currentVertCount();
    for (int i = 0; i < 4; ++i)
      vertices_.push_back(quad[i]);
    AddTriangle(base, base + 1, base + 2);
    AddTriangle(base + 2, base + 3, base);
  }
  // A rectangle with uv rectangle (u0, v0 bottom left .. u1, v1 top right, v down).
  void AddRect(const Rect& r, Color color, Vector2 uvMin, Vector2 uvMax) {
    UiVertex q[4] = {{r.min(), color, {uvMin.x, uvMin.y}},
                     {{r.x, r.yMax()}, color, {uvMin.x, uvMax.y}},
                     {r.max(), color, {uvMax.x, uvMax.y}},
                     {{r.xMax(), r.y}, color, {uvMax.x, uvMin.y}}};
    AddUIVertexQuad(q);
  }
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }

 private:
  std::vector<UiVertex> vertices_;
  std::vector<int> indices_;
};

// Something drawn on a UI canvas in its node's rectangle. It is an input
// target while raycastTarget is set, whatever its alpha. Widgets that build
// their own quads override OnPopulateMesh; the mesh is rebuilt when it was
// marked dirty or the rectangle changed.
class Graphic : public Component, public ILayoutElement {
 public:
  bool raycastTarget = true;
  BlendMode blend = BlendMode::Alpha;

  Color color() const { return color_; }
  void SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    SetVerticesDirty();
  }
  // A colour the mesh is multiplied by when drawn, kept apart from color():
  // the tint of a button's state.
  Color tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }
  // The texture the mesh is drawn with (the plain white one by default).
  virtual std::shared_ptr<Texture> mainTexture() const { return Texture::White(); }

  void SetVerticesDirty() { dirty_ = true; }
  // Layout runs every frame; kept for call sites that ask for it.
  void SetLayoutDirty() {}
  void SetAllDirty() { SetVerticesDirty(); }

  // Screen pixels per canvas unit of this graphic's canvas (1 outside one).
  float canvasScale() const;

  // Engine side: draws the graphic in `frame`, its alpha times `alpha`.
  virtual void Render(DrawList& list, const detail::UiFrame& frame, float alpha);
  // Engine side: whether a local point counts as a hit (inside the rect is
  // already checked).
  virtual bool Raycast(Vector2 /*local*/) const { return true; }

  static const std::vector<Graphic*>& all();

 protected:
  virtual void OnPopulateMesh(VertexHelper& vh, const Rect& rect);
  void OnEnable() override;
  void OnDisable() override;

 private:
  Color color_ = Color::white();
  Color tint_ = Color::white();
  bool dirty_ = true;
  Rect meshRect_;
  VertexHelper mesh_;
  std::vector<DrawVertex> scratch_;
};

}  // namespace engine
