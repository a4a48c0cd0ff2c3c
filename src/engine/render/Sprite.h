#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace engine {

// A part of a texture: `rect` in the texture's pixels (origin at the top
// left), `pivot` as a fraction of the rect (x right, y up from the bottom),
// `border` the nine-slice border in pixels (left, bottom, right, top) and the
// pixels that make one world unit.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  Rect rect;
  Vector2 pivot{0.5f, 0.5f};
  std::array<float, 4> border{0, 0, 0, 0};
  float pixelsPerUnit = 100;

  // A sprite of the whole texture (nullptr without one).
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, std::string name = {});
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                        Vector2 pivot = {0.5f, 0.5f},
                                        std::array<float, 4> border = {0, 0, 0, 0},
                                        float pixelsPerUnit = 100, std::string name = {});

  bool hasBorder() const {
    return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0;
  }
  // Texture coordinates (0..1, v down) of a point given as a fraction of the
  // rect (u right, v up).
  Vector2 Uv(Vector2 fraction) const;
};

using SpritePtr = std::shared_ptr<Sprite>;

// Named sprites of one or more pictures, read from a sheet file: a JSON file in
// the asset-package manifest form whose "sprite" entries name a picture next
// to the sheet file, a rect, a pivot and a border.
class SpriteSheet {
 public:
  // Reads the sheet and its pictures. Empty (ok() false) on failure, with the
  // reason in error().
  static SpriteSheet Load(const std::string& path);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // A sprite by name (ASCII case ignored), or nullptr.
  SpritePtr Get(const std::string& name) const;
  std::size_t size() const { return sprites_.size(); }
  void Add(SpritePtr sprite);

 private:
  std::map<std::string, SpritePtr> sprites_;  // by lower-case name
  std::string error_;
};

}  // namespace engine
