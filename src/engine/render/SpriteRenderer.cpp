/*
 * Turns a sprite into one textured quad, taking its corners from local units through the node and
 * camera to the screen.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/scene/Node.h"

namespace engine {

void SpriteRenderer::Draw(DrawList& list, const Camera& camera) {
  if (!sprite || !sprite->texture || color.a <= 0) return;
  const Sprite& s = *sprite;
  float w = s.rect.width / s.pixelsPerUnit;
  float h = s.rect.height / s.pixelsPerUnit;
  // The pivot lands on the node's origin: 200 pixels at 100 per unit with pivot 0.5 span -1 to 1.
  float x0 = -s.pivot.x * w;
  float y0 = -s.pivot.y * h;
  Vector3 local[4] = {{x0, y0, 0}, {x0, y0 + h, 0}, {x0 + w, y0 + h, 0}, {x0 + w, y0, 0}};
  Vector2 f[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  Vector2 corners[4];
  Vector2 uvs[4];
  for (int i = 0; i < 4; ++i) {
    corners[i] = camera.WorldToScreenPoint(node().TransformPoint(local[i])).xy();
    Vector2 fr = f[i];
    // Flipping mirrors only the picture; the corners stay.
    if (flipX) fr.x = 1 - fr.x;
    if (flipY) fr.y = 1 - fr.y;
    uvs[i] = s.Uv(fr);
  }
  list.SetBlendMode(blend);
  list.AddQuad(s.texture.get(), corners, uvs, color);
  list.SetBlendMode(BlendMode::Alpha);
}

}  // namespace engine
