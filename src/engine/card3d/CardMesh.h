#pragma once

#include <array>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// A grid of equal cells in a square texture, counted from the top left, row
// by row. Texture coordinates have v up (v = 1 is the top row of texels).
struct CardAtlas {
  int textureSize = 1024;
  int cellWidth = 110;
  int cellHeight = 170;
  int columns = 9;

  // Corners of cell `index`: u from the left, v from the bottom.
  Vector2 CellMin(int index) const;  // (left u, bottom v)
  Vector2 CellMax(int index) const;  // (right u, top v)
  // How far a coordinate of cell 0 moves to show cell `index` (u right, v up).
  Vector2 CellShift(int index) const;
};

// A flat card: a quad pair sharing four corners, the face and the back. With
// no rotation the back looks at the camera (toward -z) and the face away;
// face up is a half turn about y. Each side lists its corners so that the
// side seen by a camera winds counter-clockwise on screen (x right, y up);
// the renderer draws exactly one side of a card, chosen by that winding.
//
// Face corners map the atlas's cell 0 and keep v >= 5/6 (the top sixth of
// the texture), so the face is chosen by shifting exactly those coordinates;
// the back maps another cell below that line and keeps its coordinates.
struct CardMesh {
  static constexpr float kFaceVMin = 5.0f / 6.0f;

  std::array<Vector3, 4> facePositions;
  std::array<Vector3, 4> backPositions;
  // Texture coordinates of the 8 corners: 0..3 the face, 4..7 the back.
  std::array<Vector2, 8> uv;

  // A card of the atlas cell's proportions, `height` units tall, centred on
  // its origin, showing cell 0 on the face and `backCell` on the back.
  static CardMesh Make(const CardAtlas& atlas = {}, int backCell = 53, float height = 1);

  float halfWidth() const { return facePositions[0].x; }
  float halfHeight() const { return facePositions[2].y; }

  // Coordinates as `original` with every face coordinate (v >= 5/6) moved
  // from cell 0 to `cell`; the others unchanged.
  static std::array<Vector2, 8> ShowCell(const std::array<Vector2, 8>& original,
                                         const CardAtlas& atlas, int cell);
};

}  // namespace engine
