/*
 * Projects a card's corners to the screen, picks the side by their winding and hands one textured
 * quad to the draw list. The mesh keeps the authored coordinates; uv_ is the shown copy that Draw
 * reads.
 */
#include "engine/card3d/CardRenderer.h"

#include <utility>

#include "engine/scene/Node.h"

namespace engine {
namespace {

// Twice the signed area of the triangle: positive when counter-clockwise with y up, zero when the
// points lie on a line.
float Winding(Vector2 a, Vector2 b, Vector2 c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

}  // namespace

CardRenderer::CardRenderer(std::shared_ptr<Texture> texture, CardAtlas atlas, int backCell,
                           float height)
    : texture(std::move(texture)), atlas_(atlas), mesh_(CardMesh::Make(atlas, backCell, height)) {
  uv_ = mesh_.uv;
}

bool CardRenderer::FaceSeenBy(const Camera& camera) const {
  Vector2 p[3];
  for (int i = 0; i < 3; ++i)
    p[i] = camera.WorldToScreenPoint(node().TransformPoint(mesh_.facePositions[i])).xy();
  // Screen points have y up, like the mesh's winding rule.
  return Winding(p[0], p[1], p[2]) > 0;
}

void CardRenderer::Draw(DrawList& list, const Camera& camera) {
  if (tint.a <= 0) return;
  const Node& n = node();
  Vector2 face[4];
  for (int i = 0; i < 4; ++i)
    face[i] = camera.WorldToScreenPoint(n.TransformPoint(mesh_.facePositions[i])).xy();
  // Three corners are enough, because a flat card stays flat under the projection.
  float w = Winding(face[0], face[1], face[2]);
  if (w == 0) return;  // edge on
  bool faceSeen = w > 0;
  DrawVertex v[4];
  for (int i = 0; i < 4; ++i) {
    Vector2 uv = uv_[faceSeen ? i : 4 + i];
    v[i].position = faceSeen
                        ? face[i]
                        : camera.WorldToScreenPoint(n.TransformPoint(mesh_.backPositions[i])).xy();
    v[i].color = tint;
    v[i].uv = {uv.x, 1 - uv.y};  // the draw list's v runs down
  }
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  list.SetBlendMode(blend);
  list.AddTriangles(texture.get(), v, 4, kIndices, 6);
  // Puts the list back to Alpha so that this card's blend does not carry over to later draws.
  list.SetBlendMode(BlendMode::Alpha);
}

}  // namespace engine
