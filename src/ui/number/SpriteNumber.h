#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/number/NumberGlyphs.h"

namespace engine {
class SpriteRenderer;
}

// How a sprite is shown against sprite masks. The engine has no sprite
// masks yet, so the value is kept for the templates and has no effect.
enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// A number drawn in the world: each glyph on a SpriteRenderer child of the
// number's node, the children kept and reused between values. Pitches are
// in pixels; positions are divided by pixelsPerUnit. The number spans
// [0, w], [-w/2, w/2] or [-w, 0] around its node's origin by alignment.
class SpriteNumber : public engine::Component, public NumberGlyphs {
 public:
  enum class ALIGNMENT { LEFT = 0, CENTER = 1, RIGHT = 2 };

  engine::Color color = engine::Color::white();
  ALIGNMENT alignment = ALIGNMENT::CENTER;
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
  // Raised to 1 when lower.
  float pixelsPerUnit = 100;
  int sortingOrder = 0;
  // How the glyph renderers blend, when set (the engine's stand-in for a
  // material of their own).
  std::optional<engine::BlendMode> material;
  // Requests acted on at the next frame.
  bool forceClear = false;
  bool forceUpdate = false;

  std::int32_t value() const { return _value; }
  // A different value rebuilds the glyphs at once.
  void SetValue(std::int32_t v);
  bool visible() const { return _visible; }
  void SetVisible(bool v);
  void SetActive(bool b);

  // The pool of glyph renderers and the next one to hand out.
  const std::vector<engine::Ref<engine::SpriteRenderer>>& objects() const { return objects_; }
  int objectIndex() const { return objectIndex_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Rebuild();
  void Clear();
  void Glyph(float x, float y, int index, float scale);

  std::int32_t _value = 1234567890;
  bool _visible = true;
  std::vector<engine::Ref<engine::SpriteRenderer>> objects_;
  int objectIndex_ = 0;
};
