/*
 * Recolours pixels toward grey or sepia, or by shifting hue, saturation and value. The cache key
 * and the surface pass both work from parameters snapped to a grid, while the single-pixel call
 * uses its parameters as they are. Mono and sepia mix the original with the filtered colour by the
 * blend, whereas the HSV kind replaces the colour outright.
 */
#include "engine/fx/PixelFilter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Snaps to the nearest 1/64: 0.3 becomes 19/64, or 0.296875.
float Q(float x) {
  return std::round(x * PixelFilter::kSteps) / PixelFilter::kSteps;
}

std::uint8_t To8(float x) {
  return static_cast<std::uint8_t>(std::clamp(x, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void RgbToHsv(float r, float g, float b, float& h, float& s, float& v) {
  float mx = std::max({r, g, b});
  float mn = std::min({r, g, b});
  float d = mx - mn;
  v = mx;
  s = mx > 0 ? d / mx : 0;
  // Greys have no hue; they get 0 here, which also avoids dividing by zero below.
  if (d <= 0) {
    h = 0;
    return;
  }
  if (mx == r) {
    h = (g - b) / d;
  } else if (mx == g) {
    h = 2 + (b - r) / d;
  } else {
    h = 4 + (r - g) / d;
  }
  h /= 6;
  // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.083, which wraps to 0.917.
  if (h < 0) h += 1;
}

void HsvToRgb(float h, float s, float v, float& r, float& g, float& b) {
  h = h - std::floor(h);
  float x = h * 6;
  // A tiny negative hue can round to exactly 1 after the wrap, making x 6; the remainder brings it
  // back to sector 0.
  int i = static_cast<int>(x) % 6;
  float f = x - std::floor(x);
  float p = v * (1 - s);
  float q = v * (1 - s * f);
  float t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      r = v, g = t, b = p;
      break;
    case 1:
      r = q, g = v, b = p;
      break;
    case 2:
      r = p, g = v, b = t;
      break;
    case 3:
      r = p, g = q, b = v;
      break;
    case 4:
      r = t, g = p, b = v;
      break;
    default:
      r = v, g = p, b = q;
      break;
  }
}

}  // namespace

PixelFilter PixelFilter::Quantised() const {
  PixelFilter q = *this;
  switch (kind) {
    case Kind::Mono:
    case Kind::Sepia:
      q.blend = Q(std::clamp(blend, 0.0f, 1.0f));
      q.h = 0, q.s = 1, q.v = 1;
      if (q.blend <= 0) q.kind = Kind::None;
      break;
    case Kind::Hsv:
      q.blend = 0;
      q.h = Q(h - std::floor(h));
      // A hue of 0.995 rounds up to 64/64, a full turn, which is the same as no turn.
      if (q.h >= 1) q.h = 0;
      q.s = Q(std::max(0.0f, s));
      q.v = Q(std::max(0.0f, v));
      if (q.h == 0 && q.s == 1 && q.v == 1) q.kind = Kind::None;
      break;
    case Kind::None:
      break;
  }
  // Resets the leftover parameters too, so that all filters without effect share one key.
  if (q.kind == Kind::None) q = PixelFilter{};
  return q;
}

std::uint64_t PixelFilter::key() const {
  PixelFilter q = Quantised();
  auto n = [](float x) { return static_cast<std::uint64_t>(std::lround(x * kSteps)) & 0xFFFFu; };
  // The snapped blend is at most 64, so at bit 48 it stays below the kind, which starts at bit 56.
  return static_cast<std::uint64_t>(q.kind) << 56 | n(q.blend) << 48 | n(q.h) << 32 | n(q.s) << 16 |
         n(q.v);
}

void PixelFilter::Apply(std::uint8_t& r8, std::uint8_t& g8, std::uint8_t& b8) const {
  float r = r8 / 255.0f;
  float g = g8 / 255.0f;
  float b = b8 / 255.0f;
  float nr = r;
  float ng = g;
  float nb = b;
  switch (kind) {
    case Kind::None:
      return;
    case Kind::Mono: {
      float y = 0.299f * r + 0.587f * g + 0.114f * b;
      nr = ng = nb = y;
      break;
    }
    case Kind::Sepia:
      // The sums can pass 1: white gives 1.351 for red, and To8 clamps the mixed result.
      nr = 0.393f * r + 0.769f * g + 0.189f * b;
      ng = 0.349f * r + 0.686f * g + 0.168f * b;
      nb = 0.272f * r + 0.534f * g + 0.131f * b;
      break;
    case Kind::Hsv: {
      float hh, ss, vv;
      RgbToHsv(r, g, b, hh, ss, vv);
      HsvToRgb(hh + h, std::clamp(ss * s, 0.0f, 1.0f), std::clamp(vv * v, 0.0f, 1.0f), nr, ng, nb);
      r8 = To8(nr), g8 = To8(ng), b8 = To8(nb);
      return;
    }
  }
  float t = std::clamp(blend, 0.0f, 1.0f);
  r8 = To8(r + (nr - r) * t);
  g8 = To8(g + (ng - g) * t);
  b8 = To8(b + (nb - b) * t);
}

SDL_Surface* PixelFilter::Apply(SDL_Surface* source) const {
  if (!source) return nullptr;
  // Converting makes a new surface, so the source stays untouched and the loop can rely on four
  // bytes per pixel.
  SDL_Surface* out = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
  if (!out) return nullptr;
  PixelFilter q = Quantised();
  if (q.kind == Kind::None) return out;
  if (SDL_MUSTLOCK(out)) SDL_LockSurface(out);
  auto* base = static_cast<std::uint8_t*>(out->pixels);
  for (int y = 0; y < out->h; ++y) {
    std::uint8_t* p = base + static_cast<std::ptrdiff_t>(y) * out->pitch;
    for (int x = 0; x < out->w; ++x, p += 4)
      q.Apply(p[0], p[1], p[2]);  // RGBA32 is R, G, B, A in memory
  }
  if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
  return out;
}

}  // namespace engine
