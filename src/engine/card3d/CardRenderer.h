#pragma once

#include <array>
#include <memory>

#include "engine/card3d/CardMesh.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {

// Draws a card mesh through the cameras. Each frame the corners are
// projected on the CPU (the cameras are orthographic) and exactly one side
// is drawn: the one whose projected corners wind counter-clockwise, so a
// card shows its face once it is turned toward the camera and its back
// otherwise. Cards sort among the world objects by their depth, farther
// first. `tint` multiplies the texture (the card's look: normal, dark,
// semi-transparent, ...).
class CardRenderer : public Renderable {
 public:
  // `height`: the card's height in its node's units (the width follows the
  // atlas cell's proportions).
  explicit CardRenderer(std::shared_ptr<Texture> texture = nullptr, CardAtlas atlas = {},
                        int backCell = 53, float height = 1);

  std::shared_ptr<Texture> texture;
  Color tint = Color::white();
  BlendMode blend = BlendMode::Alpha;

  const CardAtlas& atlas() const { return atlas_; }
  const CardMesh& mesh() const { return mesh_; }
  // The coordinates as authored and as shown now.
  const std::array<Vector2, 8>& originalUv() const { return mesh_.uv; }
  const std::array<Vector2, 8>& uv() const { return uv_; }
  void SetUv(const std::array<Vector2, 8>& uv) { uv_ = uv; }
  // Shows atlas cell `cell` on the face.
  void ShowCell(int cell) { uv_ = CardMesh::ShowCell(mesh_.uv, atlas_, cell); }

  // Which side `camera` sees now.
  bool FaceSeenBy(const Camera& camera) const;

  void Draw(DrawList& list, const Camera& camera) override;

 private:
  CardAtlas atlas_;
  CardMesh mesh_;
  std::array<Vector2, 8> uv_;
};

}  // namespace engine
