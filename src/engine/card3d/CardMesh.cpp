/*
 * Turns atlas cell numbers into texture coordinates and builds the corner and coordinate arrays of
 * a card. Make fills the arrays once with cell 0 on the face; ShowCell then derives a shown set
 * from that untouched original, so repeated changes of face never add up.
 */
#include "engine/card3d/CardMesh.h"

namespace engine {

Vector2 CardAtlas::CellMin(int index) const {
  float size = static_cast<float>(textureSize);
  int col = index % columns;
  int row = index / columns;
  // The row counts down from the top while v runs up, so the bottom edge is one minus the start of
  // the next row: cell 0 gives 1 - 170/1024, about 0.834, just above kFaceVMin.
  return {static_cast<float>(col * cellWidth) / size,
          1.0f - static_cast<float>((row + 1) * cellHeight) / size};
}

Vector2 CardAtlas::CellMax(int index) const {
  float size = static_cast<float>(textureSize);
  int col = index % columns;
  int row = index / columns;
  return {static_cast<float>((col + 1) * cellWidth) / size,
          1.0f - static_cast<float>(row * cellHeight) / size};
}

Vector2 CardAtlas::CellShift(int index) const {
  float size = static_cast<float>(textureSize);
  return {static_cast<float>((index % columns) * cellWidth) / size,
          -static_cast<float>((index / columns) * cellHeight) / size};
}

CardMesh CardMesh::Make(const CardAtlas& atlas, int backCell, float height) {
  float h = height / 2;
  float w = h * static_cast<float>(atlas.cellWidth) / static_cast<float>(atlas.cellHeight);
  CardMesh m;
  // Face: its left edge on screen is local +x once turned face up.
  m.facePositions = {Vector3{w, -h, 0}, Vector3{-w, -h, 0}, Vector3{-w, h, 0}, Vector3{w, h, 0}};
  m.backPositions = {Vector3{-w, -h, 0}, Vector3{w, -h, 0}, Vector3{w, h, 0}, Vector3{-w, h, 0}};
  Vector2 f0 = atlas.CellMin(0);
  Vector2 f1 = atlas.CellMax(0);
  Vector2 b0 = atlas.CellMin(backCell);
  Vector2 b1 = atlas.CellMax(backCell);
  m.uv = {Vector2{f0.x, f0.y}, Vector2{f1.x, f0.y}, Vector2{f1.x, f1.y}, Vector2{f0.x, f1.y},
          Vector2{b0.x, b0.y}, Vector2{b1.x, b0.y}, Vector2{b1.x, b1.y}, Vector2{b0.x, b1.y}};
  return m;
}

std::array<Vector2, 8> CardMesh::ShowCell(const std::array<Vector2, 8>& original,
                                          const CardAtlas& atlas, int cell) {
  std::array<Vector2, 8> out = original;
  Vector2 shift = atlas.CellShift(cell);
  for (Vector2& uv : out) {
    // Cell 10 shifts by (110/1024, -170/1024). The back's corners must stay under the limit or
    // they would move too.
    if (uv.y >= kFaceVMin) uv = uv + shift;
  }
  return out;
}

}  // namespace engine
