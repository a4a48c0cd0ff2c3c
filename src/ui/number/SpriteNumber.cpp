/*
 * Draws a 32-bit value with pooled child renderers. A changed value or visibility, Start and
 * forceUpdate lead to Rebuild, which hides the pool, lays the glyphs out through NumberGlyphs and
 * lets Glyph take the next renderer or add one. objectIndex_ counts the renderers handed out in
 * the current rebuild.
 */
#include "ui/number/SpriteNumber.h"

#include <string>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"

void SpriteNumber::SetValue(std::int32_t v) {
  if (v == _value) return;
  _value = v;
  Rebuild();
}

void SpriteNumber::SetVisible(bool v) {
  if (v == _visible) return;
  _visible = v;
  Rebuild();
}

void SpriteNumber::SetActive(bool b) {
  node().SetActive(b);
}

void SpriteNumber::Clear() {
  // Destroys every child of the node, including those not made by Glyph.
  for (std::size_t i = 0; i < node().childCount(); ++i)
    node().GetChild(i)->Destroy();
  objects_.clear();
  objectIndex_ = 0;
}

void SpriteNumber::Awake() {
  Clear();
}

void SpriteNumber::Start() {
  Rebuild();
}

void SpriteNumber::Update() {
  if (forceClear) {
    forceClear = false;
    Clear();
  }
  if (forceUpdate) Rebuild();
  // A changed colour reaches the glyphs without a rebuild, unlike sortingOrder or material, which
  // only Glyph applies.
  for (auto& r : objects_)
    if (r) r->color = color;
}

void SpriteNumber::Rebuild() {
  forceUpdate = false;
  // Glyph switches on the ones it uses; the surplus of a longer earlier value stays hidden.
  for (auto& r : objects_)
    if (r) r->node().SetActive(false);
  objectIndex_ = 0;
  if (!_visible) return;
  // Keeps the division in Glyph away from zero.
  if (pixelsPerUnit < 1) pixelsPerUnit = 1;
  if (_value == 0 && zeroIsNil) {
    float x = alignment == ALIGNMENT::LEFT    ? pitch / 2
              : alignment == ALIGNMENT::RIGHT ? -pitch / 2
                                              : 0;
    Glyph(x, 0, indexOfNil, 1);
    return;
  }
  float w = Width(_value);
  // For a width of 80 the right edge is 80, 40 or 0 with left, centre and right alignment.
  float right = alignment == ALIGNMENT::LEFT ? w : alignment == ALIGNMENT::CENTER ? w / 2 : 0;
  std::vector<NumberGlyph> glyphs;
  Glyphs(_value, right, 0, glyphs);
  for (const NumberGlyph& g : glyphs)
    Glyph(g.x, g.y, g.index, g.scale);
}

void SpriteNumber::Glyph(float x, float y, int index, float scale) {
  if (!InRange(index)) return;
  // Entries destroyed from outside are dropped from the pool.
  while (objectIndex_ < static_cast<int>(objects_.size()) &&
         !objects_[static_cast<std::size_t>(objectIndex_)])
    objects_.erase(objects_.begin() + objectIndex_);
  engine::SpriteRenderer* r = nullptr;
  if (objectIndex_ < static_cast<int>(objects_.size())) {
    r = objects_[static_cast<std::size_t>(objectIndex_)].get();
  } else {
    engine::Node& child = node().AddChild("glyph" + std::to_string(objects_.size()));
    // Inactive until the picture and place are set below.
    child.SetActive(false);
    child.SetLayer(node().layer());
    r = &child.AddComponent<engine::SpriteRenderer>();
    objects_.emplace_back(r);
  }
  ++objectIndex_;
  r->sprite = spr_numbers[static_cast<std::size_t>(index)];
  r->color = color;
  r->sortingOrder = sortingOrder;
  if (material) r->blend = *material;
  engine::Transform& t = r->node().transform();
  t.localPosition = {x / pixelsPerUnit, y / pixelsPerUnit, 0};
  t.localScale = {scale, scale, scale};
  t.localRotation = {};
  if (_visible) r->node().SetActive(true);
}
