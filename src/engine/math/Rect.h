/*
 * Holds two plain value types for 2D geometry: a rectangle kept as corner plus size, and an affine
 * map. The rectangle's far edges are computed on demand by adding the size, and MinMax subtracts
 * to go the other way. Maps are built with Translate and Scale, chained with the product operator,
 * and undone through Invert, whose result must be checked.
 */
#pragma once

#include <algorithm>

#include "engine/math/Vector2.h"

namespace engine {

// An axis-aligned rectangle: x and y of its minimum corner, width and height.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  static constexpr Rect MinMax(Vector2 min, Vector2 max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }

  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  // Inclusive of the minimum edges, exclusive of the maximum ones.
  constexpr bool Contains(Vector2 p) const {
    return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
  }
  // Strict comparisons mean touching edges do not count: spans 0..10 and 10..20 do not overlap.
  constexpr bool Overlaps(const Rect& o) const {
    return x < o.xMax() && o.x < xMax() && y < o.yMax() && o.y < yMax();
  }
  static Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x);
    float y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax());
    float y1 = std::min(a.yMax(), b.yMax());
    // Disjoint inputs would give a negative size, so it is clamped: x spans 0..10 and 20..25 give
    // x0 = 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  constexpr bool operator==(const Rect&) const = default;
};

// A 2D affine map: p' = (m00 * x + m01 * y + tx, m10 * x + m11 * y + ty).
struct Affine2 {
  float m00 = 1, m01 = 0, m10 = 0, m11 = 1, tx = 0, ty = 0;

  constexpr Vector2 Apply(Vector2 p) const {
    return {m00 * p.x + m01 * p.y + tx, m10 * p.x + m11 * p.y + ty};
  }
  constexpr Vector2 ApplyVector(Vector2 v) const {
    return {m00 * v.x + m01 * v.y, m10 * v.x + m11 * v.y};
  }
  // The right-hand map applies first: Translate({10, 0}) * Scale({2, 2}) sends x = 3 to 16, the
  // reverse order to 26.
  constexpr Affine2 operator*(const Affine2& o) const {
    return {m00 * o.m00 + m01 * o.m10, m00 * o.m01 + m01 * o.m11,    m10 * o.m00 + m11 * o.m10,
            m10 * o.m01 + m11 * o.m11, m00 * o.tx + m01 * o.ty + tx, m10 * o.tx + m11 * o.ty + ty};
  }
  constexpr float Determinant() const { return m00 * m11 - m01 * m10; }
  // The inverse map; false (and identity) when the map is degenerate.
  bool Invert(Affine2& out) const {
    float d = Determinant();
    if (d > -1e-12f && d < 1e-12f) {
      out = {};
      return false;
    }
    float i = 1 / d;
    out.m00 = m11 * i;
    out.m01 = -m01 * i;
    out.m10 = -m10 * i;
    out.m11 = m00 * i;
    // The offset uses the inverse linear part, so the four fields above must be filled first.
    // Scale 2 with tx 10 gives -5.
    out.tx = -(out.m00 * tx + out.m01 * ty);
    out.ty = -(out.m10 * tx + out.m11 * ty);
    return true;
  }
  static constexpr Affine2 Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static constexpr Affine2 Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
};

}  // namespace engine
