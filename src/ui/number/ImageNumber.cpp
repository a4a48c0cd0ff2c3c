/*
 * Keeps a 64-bit value and turns it into textured quads. SetValue and SetVisible mark the graphic
 * dirty; when the mesh is built, OnPopulateMesh refreshes the cached size through CalcSize, gets
 * the glyph positions from NumberGlyphs and hands each to Glyph, which writes a quad. The layout
 * queries share that cached size, which is recomputed only while modified is set.
 */
#include "ui/number/ImageNumber.h"

#include <cmath>
#include <exception>
#include <limits>
#include <vector>

#include "engine/canvas/UiRectMath.h"
#include "engine/scene/Node.h"
#include "foundation/Debug.h"

void ImageNumber::SetValue(std::int64_t v) {
  if (v == _value) return;
  _value = v;
  modified = true;
  SetAllDirty();
}

float ImageNumber::fvalue() const {
  if (places() > 0)
    return static_cast<float>(static_cast<double>(_value) / static_cast<double>(scale()));
  return static_cast<float>(_value);
}

void ImageNumber::SetFvalue(float f) {
  double x = static_cast<double>(f);
  if (places() > 0) x *= static_cast<double>(scale());
  // With two places, -1.259 becomes -125.9 and is cut to -125.
  x = std::trunc(x);
  std::int64_t v = 0;
  // NaN fails both comparisons below and would reach the cast, whose result is then undefined.
  if (std::isnan(x)) {
    v = 0;
  } else if (x >= 9223372036854775807.0) {
    // The literal rounds to 2^63 as a double, one above the largest value, so equality has to land
    // here too.
    v = std::numeric_limits<std::int64_t>::max();
  } else if (x <= -9223372036854775808.0) {
    v = std::numeric_limits<std::int64_t>::min();
  } else {
    v = static_cast<std::int64_t>(x);
  }
  SetValue(v);
}

void ImageNumber::SetVisible(bool v) {
  if (v == _visible) return;
  _visible = v;
  SetAllDirty();
}

void ImageNumber::SetActive(bool b) {
  node().SetActive(b);
}

void ImageNumber::SetNativeSize() {
  modified = true;
  CalcSize();
  engine::SetSizeWithCurrentAnchors(node(), engine::Axis::Horizontal, width);
  engine::SetSizeWithCurrentAnchors(node(), engine::Axis::Vertical, height);
}

void ImageNumber::CalcSize() const {
  // SetValue and SetNativeSize raise the flag; after changing a pitch or another glyph field
  // alone, the old size stays until the flag is raised.
  if (!modified) return;
  modified = false;
  width = 0;
  height = 0;
  if (spr_numbers.empty()) return;
  if (spr_numbers[0]) height = spr_numbers[0]->rect.height;
  if (_value == 0 && zeroIsNil) {
    width = Valid(indexOfNil) ? spr_numbers[static_cast<std::size_t>(indexOfNil)]->rect.width : 0;
    return;
  }
  width = Width(_value);
}

std::shared_ptr<engine::Texture> ImageNumber::mainTexture() const {
  if (!spr_numbers.empty() && spr_numbers[0] && spr_numbers[0]->texture)
    return spr_numbers[0]->texture;
  return engine::Texture::White();
}

void ImageNumber::OnPopulateMesh(engine::VertexHelper& vh, const engine::Rect& rect) {
  vh.Clear();
  if (!_visible) return;
  try {
    CalcSize();
    // The digits 0 to 9 need ten entries; with fewer, nothing is drawn.
    if (spr_numbers.size() < 10) return;
    std::vector<NumberGlyph> glyphs;
    if (_value == 0 && zeroIsNil) {
      float x = alignment == ALIGNMENT::RIGHT  ? rect.xMax() - width / 2
                : alignment == ALIGNMENT::LEFT ? rect.x + width / 2
                                               : 0;
      glyphs.push_back({indexOfNil, x, 0, 1});
    } else {
      const engine::Vector2 pivot = node().rect().pivot;
      // Glyphs works leftwards, so each alignment is turned into a right edge. Centred, the
      // rectangle's middle is measured from its pivot: 200 wide with pivot 0 has it at 100, and a
      // number 80 wide ends at 140.
      float right = alignment == ALIGNMENT::LEFT    ? rect.x + width
                    : alignment == ALIGNMENT::RIGHT ? rect.xMax()
                                                    : width / 2 + rect.width * (0.5f - pivot.x);
      float line = rect.height * (0.5f - pivot.y);
      Glyphs(_value, right, line, glyphs);
    }
    for (const NumberGlyph& g : glyphs)
      Glyph(vh, g);
  } catch (const std::exception& e) {
    Debug::LogException(e, "ui: the number's glyphs after the failing one are not drawn");
    // What was drawn before the fault stays.
  }
}

void ImageNumber::Glyph(engine::VertexHelper& vh, const NumberGlyph& g) const {
  // A missing picture is skipped, but its advance was already counted, so a gap stays.
  if (!Valid(g.index)) return;
  const engine::Sprite& sp = *spr_numbers[static_cast<std::size_t>(g.index)];
  const float s = anime_scale * g.scale;
  const engine::Rect& r = sp.rect;
  // The sprite's pivot in pixels from its rect's bottom-left corner (the
  // engine's sprites are never trimmed, so there is no rect offset).
  const engine::Vector2 p{sp.pivot.x * r.width, sp.pivot.y * r.height};
  // Places the corner so that the scaled picture's pivot falls on the glyph's position.
  const float x0 = g.x - s * p.x;
  const float y0 = g.y - s * p.y;
  const float x1 = x0 + r.width * s;
  const float y1 = y0 + r.height * s;
  engine::Color c = color();
  c.a *= anime_alpha;
  c = engine::Color::FromRGBA8(engine::Color::To8(c.r), engine::Color::To8(c.g),
                               engine::Color::To8(c.b), engine::Color::To8(c.a));
  const engine::UiVertex quad[4] = {{{x0, y0}, c, sp.Uv({0, 0})},
                                    {{x0, y1}, c, sp.Uv({0, 1})},
                                    {{x1, y1}, c, sp.Uv({1, 1})},
                                    {{x1, y0}, c, sp.Uv({1, 0})}};
  vh.AddUIVertexQuad(quad);
}
