#include "engine/render/SoftwareRaster.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

using u32 = std::uint32_t;
using i64 = std::int64_t;

// The source layouts read here: alpha on top, green second; red above blue
// (ARGB8888) or below (ABGR8888, the decoder's RGBA on this machine).
enum class Layout { None, Argb, Abgr };

Layout LayoutOf(const SDL_Surface* s) {
  if (!s || !s->pixels || SDL_MUSTLOCK(s) || !s->format) return Layout::None;
  switch (s->format->format) {
    case SDL_PIXELFORMAT_ARGB8888:
      return Layout::Argb;
    case SDL_PIXELFORMAT_ABGR8888:
      return Layout::Abgr;
    default:
      return Layout::None;
  }
}

bool IsTarget(const SDL_Surface* s) {
  return s && s->format && s->format->format == SDL_PIXELFORMAT_ARGB8888 && s->pixels &&
         !SDL_MUSTLOCK(s);
}

// The intersection as SDL_IntersectRect gives it: empty (zero size) when
// either is empty or they do not meet.
SDL_Rect Meet(const SDL_Rect& a, const SDL_Rect& b) {
  if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) return SDL_Rect{a.x, a.y, 0, 0};
  int x0 = std::max(a.x, b.x), x1 = std::min(a.x + a.w, b.x + b.w);
  int y0 = std::max(a.y, b.y), y1 = std::min(a.y + a.h, b.y + b.h);
  return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect Within(const SDL_Surface* target, const SDL_Rect& clip) {
  return Meet(clip, SDL_Rect{0, 0, target->w, target->h});
}

u32* Row(SDL_Surface* s, int y) {
  return reinterpret_cast<u32*>(static_cast<std::uint8_t*>(s->pixels) +
                                static_cast<std::ptrdiff_t>(y) * s->pitch);
}

const u32* Row(const SDL_Surface* s, int y) {
  return reinterpret_cast<const u32*>(static_cast<const std::uint8_t*>(s->pixels) +
                                      static_cast<std::ptrdiff_t>(y) * s->pitch);
}

// a * b / 255 (rounded down) for all channel values, as SDL's blenders
// compute it.
struct MulTable {
  std::uint8_t v[256][256];
  MulTable() {
    for (u32 a = 0; a < 256; ++a)
      for (u32 b = 0; b < 256; ++b)
        v[a][b] = static_cast<std::uint8_t>(a * b / 255);
  }
};

const MulTable& Mul() {
  static const MulTable table;
  return table;
}

// SDL's general blending of a source texel onto a target pixel, after
// colour and alpha modulation, for one set of flags and one source layout.
template <bool kModColor, bool kModAlpha, bool kAdd, bool kArgb>
struct Blender {
  const std::uint8_t (*m)[256];
  const std::uint8_t* mr;
  const std::uint8_t* mg;
  const std::uint8_t* mb;
  const std::uint8_t* ma;

  explicit Blender(SDL_Color c)
      : m(Mul().v), mr(Mul().v[c.r]), mg(Mul().v[c.g]), mb(Mul().v[c.b]), ma(Mul().v[c.a]) {}

  inline u32 operator()(u32 p, u32 d) const {
    u32 sa = p >> 24;
    if (kModAlpha) sa = ma[sa];
    // Nothing of a clear texel shows, in either mode.
    if (sa == 0) return d;
    u32 sr = kArgb ? (p >> 16) & 0xff : p & 0xff;
    u32 sg = (p >> 8) & 0xff;
    u32 sb = kArgb ? p & 0xff : (p >> 16) & 0xff;
    if (kModColor) {
      sr = mr[sr];
      sg = mg[sg];
      sb = mb[sb];
    }
    if (sa < 255) {
      const std::uint8_t* ms = m[sa];
      sr = ms[sr];
      sg = ms[sg];
      sb = ms[sb];
    }
    u32 dr = (d >> 16) & 0xff, dg = (d >> 8) & 0xff, db = d & 0xff, da = d >> 24;
    if (kAdd) {
      dr = std::min<u32>(255, sr + dr);
      dg = std::min<u32>(255, sg + dg);
      db = std::min<u32>(255, sb + db);
    } else {
      if (sa == 255) return 0xff000000u | (sr << 16) | (sg << 8) | sb;
      const std::uint8_t* mn = m[255 - sa];
      dr = sr + mn[dr];
      dg = sg + mn[dg];
      db = sb + mn[db];
      da = sa + mn[da];
    }
    return (da << 24) | (dr << 16) | (dg << 8) | db;
  }
};

// Blends a row of `n` texels (read through `texel(i)`, called once for
// each i in increasing order) onto `d` with
// blender `g`; four at a time where the processor has SSE2, with the same
// arithmetic (a * b / 255 rounded down is (x + 1) * 257 >> 16 for every
// product x of two channel values).
template <bool kModColor, bool kModAlpha, bool kAdd, bool kArgb, typename Texel>
void BlendRow(const Blender<kModColor, kModAlpha, kAdd, kArgb>& g, SDL_Color c, Texel&& texel,
              u32* d, int n) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i one = _mm_set1_epi16(1);
  const __m128i k257 = _mm_set1_epi16(257);
  const __m128i k255 = _mm_set1_epi16(255);
  const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  const __m128i colorLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  const __m128i mod = _mm_set_epi16(c.a, c.r, c.g, c.b, c.a, c.r, c.g, c.b);
  auto div255 = [&](__m128i v) { return _mm_mulhi_epu16(_mm_add_epi16(v, one), k257); };
  auto half = [&](__m128i s16, __m128i d16) {
    if (kModColor || kModAlpha) s16 = div255(_mm_mullo_epi16(s16, mod));
    __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
    __m128i pre = _mm_or_si128(_mm_and_si128(sa, colorLanes), alphaLane);
    s16 = div255(_mm_mullo_epi16(s16, pre));
    if (kAdd) {
      __m128i sum = _mm_add_epi16(s16, d16);
      return _mm_or_si128(_mm_and_si128(sum, colorLanes), _mm_andnot_si128(colorLanes, d16));
    }
    __m128i na = _mm_sub_epi16(k255, sa);
    return _mm_add_epi16(s16, div255(_mm_mullo_epi16(d16, na)));
  };
  for (; x + 4 <= n; x += 4) {
    u32 t0 = texel(x);
    u32 t1 = texel(x + 1);
    u32 t2 = texel(x + 2);
    u32 t3 = texel(x + 3);
    __m128i s = _mm_set_epi32(static_cast<int>(t3), static_cast<int>(t2), static_cast<int>(t1),
                              static_cast<int>(t0));
    if (!kArgb) {
      const __m128i ag = _mm_set1_epi32(static_cast<int>(0xff00ff00u));
      const __m128i low = _mm_set1_epi32(0xff);
      s = _mm_or_si128(_mm_and_si128(s, ag),
                       _mm_or_si128(_mm_and_si128(_mm_srli_epi32(s, 16), low),
                                    _mm_slli_epi32(_mm_and_si128(s, low), 16)));
    }
    // All four clear: nothing shows; all four opaque and unmodulated: they
    // replace the pixels.
    __m128i alpha = _mm_srli_epi32(s, 24);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xffff) continue;
    if (!kModColor && !kModAlpha && !kAdd &&
        _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xffff) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), s);
      continue;
    }
    __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
    __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(dv, zero));
    __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(dv, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(lo, hi));
  }
#else
  (void)c;
#endif
  for (; x < n; ++x)
    d[x] = g(texel(x), d[x]);
}

// SDL's blitters for per-pixel alpha without modulation (SDL_BLENDMODE_BLEND
// onto ARGB8888): a clear texel leaves the pixel, an opaque one replaces
// it; otherwise, from a texel of the target's layout (kSame), each channel
// is (s * a >> 8) + (d * (255 - a) >> 8), alpha's own weight 255; from the
// other layout, channels are (s * a + d * (256 - a)) >> 8 and alpha is
// a + (d * (255 - a) >> 8).
template <bool kSame>
inline u32 PixelAlpha(u32 s, u32 d) {
  u32 a = s >> 24;
  if (a == 0) return d;
  if (!kSame) s = (s & 0xff00ff00u) | ((s >> 16) & 0xff) | ((s & 0xff) << 16);
  if (a == 255) return s;
  u32 na = 255 - a;
  u32 sr = (s >> 16) & 0xff, sg = (s >> 8) & 0xff, sb = s & 0xff;
  u32 dr = (d >> 16) & 0xff, dg = (d >> 8) & 0xff, db = d & 0xff, da = d >> 24;
  u32 r, g, b, al;
  if (kSame) {
    r = (sr * a >> 8) + (dr * na >> 8);
    g = (sg * a >> 8) + (dg * na >> 8);
    b = (sb * a >> 8) + (db * na >> 8);
    al = (a * 255 >> 8) + (da * na >> 8);
  } else {
    r = (sr * a + dr * (256 - a)) >> 8;
    g = (sg * a + dg * (256 - a)) >> 8;
    b = (sb * a + db * (256 - a)) >> 8;
    al = a + (da * na >> 8);
  }
  return (al << 24) | (r << 16) | (g << 8) | b;
}

template <bool kSame>
void PixelAlphaRow(const u32* s, u32* d, int n) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i k255 = _mm_set1_epi16(255);
  const __m128i k256 = _mm_set1_epi16(256);
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i opaque = _mm_set1_epi32(255);
  auto half = [&](__m128i s16, __m128i d16) {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
    __m128i na = _mm_sub_epi16(k255, a);
    __m128i rest = _mm_srli_epi16(_mm_mullo_epi16(d16, na), 8);
    if (kSame) {
      // The alpha lane weighs the texel's alpha by 255.
      __m128i w = _mm_or_si128(_mm_andnot_si128(alphaLanes, a), _mm_and_si128(alphaLanes, k255));
      return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, w), 8), rest);
    }
    __m128i col = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, _mm_sub_epi16(k256, a))), 8);
    __m128i alp = _mm_add_epi16(a, rest);
    return _mm_or_si128(_mm_andnot_si128(alphaLanes, col), _mm_and_si128(alphaLanes, alp));
  };
  for (; x + 4 <= n; x += 4) {
    __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    __m128i av = _mm_srli_epi32(sv, 24);
    __m128i clear = _mm_cmpeq_epi32(av, zero);
    if (_mm_movemask_epi8(clear) == 0xffff) continue;
    if (!kSame) {
      const __m128i ag = _mm_set1_epi32(static_cast<int>(0xff00ff00u));
      const __m128i low = _mm_set1_epi32(0xff);
      sv = _mm_or_si128(_mm_and_si128(sv, ag),
                        _mm_or_si128(_mm_and_si128(_mm_srli_epi32(sv, 16), low),
                                     _mm_slli_epi32(_mm_and_si128(sv, low), 16)));
    }
    __m128i full = _mm_cmpeq_epi32(av, opaque);
    if (_mm_movemask_epi8(full) == 0xffff) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), sv);
      continue;
    }
    __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
    __m128i lo = half(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
    __m128i hi = half(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
    __m128i mixed = _mm_packus_epi16(lo, hi);
    __m128i out = _mm_or_si128(_mm_and_si128(clear, dv), _mm_and_si128(full, sv));
    out = _mm_or_si128(out, _mm_andnot_si128(_mm_or_si128(clear, full), mixed));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), out);
  }
#endif
  for (; x < n; ++x)
    d[x] = PixelAlpha<kSame>(s[x], d[x]);
}

template <bool kArgb, bool kAdd, typename Fn>
void WithMods(SDL_Color c, Fn&& fn) {
  bool color = c.r != 255 || c.g != 255 || c.b != 255;
  bool alpha = c.a != 255;
  if (color && alpha) {
    fn(Blender<true, true, kAdd, kArgb>(c));
  } else if (color) {
    fn(Blender<true, false, kAdd, kArgb>(c));
  } else if (alpha) {
    fn(Blender<false, true, kAdd, kArgb>(c));
  } else {
    fn(Blender<false, false, kAdd, kArgb>(c));
  }
}

// Calls fn with the blender for modulation `c`, `blend` and `layout`.
template <typename Fn>
void WithBlender(SDL_Color c, SoftwareRaster::Blend blend, Layout layout, Fn&& fn) {
  bool add = blend == SoftwareRaster::Blend::Additive;
  if (layout == Layout::Argb) {
    if (add) {
      WithMods<true, true>(c, fn);
    } else {
      WithMods<true, false>(c, fn);
    }
  } else if (add) {
    WithMods<false, true>(c, fn);
  } else {
    WithMods<false, false>(c, fn);
  }
}

// Floor division and its remainder (0 <= r < d) for d > 0.
inline void DivFloor(i64 n, i64 d, i64& q, i64& r) {
  q = n / d;
  r = n - q * d;
  if (r < 0) {
    r += d;
    --q;
  }
}

// The triangle filler's set-up: the pixels it visits (its corners' bounding
// box within the clip) and its edge functions, stepped per pixel, with the
// top-left rule's biases.
struct Edges {
  SDL_Rect rect{0, 0, 0, 0};
  i64 area = 0;
  i64 row[3] = {0, 0, 0};
  i64 dx[3] = {0, 0, 0};  // per pixel to the right
  i64 dy[3] = {0, 0, 0};  // per row down
  i64 bias[3] = {0, 0, 0};
};

i64 Cross(const SoftwareRaster::Corner& a, const SoftwareRaster::Corner& b, i64 cx, i64 cy) {
  return static_cast<i64>(b.x - a.x) * (cy - a.y) - static_cast<i64>(b.y - a.y) * (cx - a.x);
}

bool TopLeft(const SoftwareRaster::Corner& a, const SoftwareRaster::Corner& b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// False when nothing is drawn (a flat triangle or none of it in the clip).
bool SetUp(const SDL_Surface* target, const SDL_Rect& clip, const SoftwareRaster::Corner* d,
           Edges& e) {
  i64 area = Cross(d[0], d[1], d[2].x, d[2].y);
  if (area == 0) return false;
  int minX = std::min({d[0].x, d[1].x, d[2].x}), maxX = std::max({d[0].x, d[1].x, d[2].x});
  int minY = std::min({d[0].y, d[1].y, d[2].y}), maxY = std::max({d[0].y, d[1].y, d[2].y});
  SDL_Rect box{minX >> 1, minY >> 1, (maxX - minX) >> 1, (maxY - minY) >> 1};
  e.rect = Meet(Meet(box, SDL_Rect{0, 0, target->w, target->h}), Within(target, clip));
  if (e.rect.w <= 0 || e.rect.h <= 0) return false;
  bool clockwise = area > 0;
  e.area = std::llabs(area);
  const SoftwareRaster::Corner& d0 = d[0];
  const SoftwareRaster::Corner& d1 = d[1];
  const SoftwareRaster::Corner& d2 = d[2];
  e.dx[0] = static_cast<i64>(d1.y - d2.y) * 2;
  e.dx[1] = static_cast<i64>(d2.y - d0.y) * 2;
  e.dx[2] = static_cast<i64>(d0.y - d1.y) * 2;
  e.dy[0] = static_cast<i64>(d2.x - d1.x) * 2;
  e.dy[1] = static_cast<i64>(d0.x - d2.x) * 2;
  e.dy[2] = static_cast<i64>(d1.x - d0.x) * 2;
  i64 px = static_cast<i64>(e.rect.x) * 2 + 1;
  i64 py = static_cast<i64>(e.rect.y) * 2 + 1;
  e.row[0] = Cross(d1, d2, px, py);
  e.row[1] = Cross(d2, d0, px, py);
  e.row[2] = Cross(d0, d1, px, py);
  if (!clockwise) {
    for (int k = 0; k < 3; ++k) {
      e.dx[k] = -e.dx[k];
      e.dy[k] = -e.dy[k];
      e.row[k] = -e.row[k];
    }
  }
  e.bias[0] = TopLeft(d1, d2, clockwise) ? 0 : -1;
  e.bias[1] = TopLeft(d2, d0, clockwise) ? 0 : -1;
  e.bias[2] = TopLeft(d0, d1, clockwise) ? 0 : -1;
  return true;
}

// The first and one past the last pixel of a row (0..w) where the edge
// function w + x * dx + bias stays >= 0.
inline void Narrow(i64 w, i64 dx, i64 bias, int width, int& from, int& to) {
  i64 v = w + bias;
  if (dx == 0) {
    if (v < 0) to = from;
    return;
  }
  if (dx > 0) {
    // x >= ceil(-v / dx)
    if (v < 0) {
      i64 need = (-v + dx - 1) / dx;
      if (need > from) from = static_cast<int>(std::min<i64>(need, width));
    }
  } else {
    // x <= floor(v / -dx)
    if (v < 0) {
      to = from;
      return;
    }
    i64 last = v / -dx;
    if (last + 1 < to) to = static_cast<int>(last + 1);
  }
  if (to < from) to = from;
}

// Calls fn(rowPixels, x, y, w0, w1) for every pixel the filler covers.
template <typename Fn>
void Cover(SDL_Surface* target, const Edges& e, Fn&& fn) {
  i64 w0r = e.row[0], w1r = e.row[1], w2r = e.row[2];
  for (int y = 0; y < e.rect.h; ++y) {
    int from = 0, to = e.rect.w;
    Narrow(w0r, e.dx[0], e.bias[0], e.rect.w, from, to);
    Narrow(w1r, e.dx[1], e.bias[1], e.rect.w, from, to);
    Narrow(w2r, e.dx[2], e.bias[2], e.rect.w, from, to);
    if (from < to) {
      u32* row = Row(target, e.rect.y + y) + e.rect.x;
      fn(row, from, to, w0r, w1r);
    }
    w0r += e.dy[0];
    w1r += e.dy[1];
    w2r += e.dy[2];
  }
}

}  // namespace

bool SoftwareRaster::Supports(const SDL_Surface* target) {
  return IsTarget(target);
}

bool SoftwareRaster::SupportsSource(const SDL_Surface* source) {
  return LayoutOf(source) != Layout::None;
}

bool SoftwareRaster::FillRect(SDL_Surface* target, const SDL_Rect& clip, const SDL_Rect& rect,
                              SDL_Color color, Blend blend) {
  if (!IsTarget(target)) return false;
  SDL_Rect r = Meet(rect, Within(target, clip));
  if (r.w <= 0 || r.h <= 0) return true;
  u32 a = color.a;
  u32 cr = color.r * a / 255, cg = color.g * a / 255, cb = color.b * a / 255;
  if (blend == Blend::Alpha && a == 255) {
    u32 p = 0xff000000u | (cr << 16) | (cg << 8) | cb;
    for (int y = r.y; y < r.y + r.h; ++y)
      std::fill_n(Row(target, y) + r.x, r.w, p);
    return true;
  }
  const std::uint8_t* na = Mul().v[255 - a];
  for (int y = r.y; y < r.y + r.h; ++y) {
    u32* p = Row(target, y) + r.x;
    int x = 0;
#if defined(__SSE2__)
    if (blend == Blend::Alpha) {
      // na * d / 255 + c in every channel, alpha's c being a.
      const __m128i zero = _mm_setzero_si128();
      const __m128i one = _mm_set1_epi16(1);
      const __m128i k257 = _mm_set1_epi16(257);
      const __m128i inv = _mm_set1_epi16(static_cast<short>(255 - a));
      const __m128i add =
          _mm_set_epi16(static_cast<short>(a), static_cast<short>(cr), static_cast<short>(cg),
                        static_cast<short>(cb), static_cast<short>(a), static_cast<short>(cr),
                        static_cast<short>(cg), static_cast<short>(cb));
      auto half = [&](__m128i d16) {
        __m128i v = _mm_add_epi16(_mm_mullo_epi16(d16, inv), one);
        return _mm_add_epi16(_mm_mulhi_epu16(v, k257), add);
      };
      for (; x + 4 <= r.w; x += 4) {
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x));
        __m128i lo = half(_mm_unpacklo_epi8(dv, zero));
        __m128i hi = half(_mm_unpackhi_epi8(dv, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + x), _mm_packus_epi16(lo, hi));
      }
    }
#endif
    for (; x < r.w; ++x) {
      u32 d = p[x];
      u32 dr = (d >> 16) & 0xff, dg = (d >> 8) & 0xff, db = d & 0xff, da = d >> 24;
      if (blend == Blend::Additive) {
        dr = std::min<u32>(255, dr + cr);
        dg = std::min<u32>(255, dg + cg);
        db = std::min<u32>(255, db + cb);
      } else {
        dr = na[dr] + cr;
        dg = na[dg] + cg;
        db = na[db] + cb;
        da = na[da] + a;
      }
      p[x] = (da << 24) | (dr << 16) | (dg << 8) | db;
    }
  }
  return true;
}

bool SoftwareRaster::Copy(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* source,
                          const SDL_Rect& from, const SDL_Rect& to, SDL_Color m, Blend blend) {
  Layout layout = LayoutOf(source);
  if (!IsTarget(target) || layout == Layout::None) return false;
  if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) return false;
  if (from.x < 0 || from.y < 0 || from.x + from.w > source->w || from.y + from.h > source->h)
    return false;
  SDL_Rect inside = Meet(to, Within(target, clip));
  if (inside.x != to.x || inside.y != to.y || inside.w != to.w || inside.h != to.h) return false;
  if (from.w != to.w || from.h != to.h) {
    // SDL's scaling blitters: the nearest texel, stepped in 16.16 fixed
    // point from half a step in.
    int incY = static_cast<int>((static_cast<u32>(from.h) << 16) / static_cast<u32>(to.h));
    int incX = static_cast<int>((static_cast<u32>(from.w) << 16) / static_cast<u32>(to.w));
    std::vector<int> columns(static_cast<std::size_t>(to.w));
    u32 posX = static_cast<u32>(incX / 2);
    for (int x = 0; x < to.w; ++x, posX += static_cast<u32>(incX))
      columns[static_cast<std::size_t>(x)] = static_cast<int>(posX >> 16);
    WithBlender(m, blend, layout, [&](auto g) {
      u32 posY = static_cast<u32>(incY / 2);
      const int* col = columns.data();
      for (int y = 0; y < to.h; ++y, posY += static_cast<u32>(incY)) {
        const u32* s = Row(source, from.y + static_cast<int>(posY >> 16)) + from.x;
        u32* d = Row(target, to.y + y) + to.x;
        BlendRow(
            g, m, [&](int x) { return s[col[x]]; }, d, to.w);
      }
    });
    return true;
  }
  bool plain = m.r == 255 && m.g == 255 && m.b == 255 && m.a == 255 && blend == Blend::Alpha;
  if (plain) {
    for (int y = 0; y < to.h; ++y) {
      const u32* s = Row(source, from.y + y) + from.x;
      u32* d = Row(target, to.y + y) + to.x;
      if (layout == Layout::Argb) {
        PixelAlphaRow<true>(s, d, to.w);
      } else {
        PixelAlphaRow<false>(s, d, to.w);
      }
    }
    return true;
  }
  WithBlender(m, blend, layout, [&](auto g) {
    for (int y = 0; y < to.h; ++y) {
      const u32* s = Row(source, from.y + y) + from.x;
      u32* d = Row(target, to.y + y) + to.x;
      BlendRow(
          g, m, [&](int x) { return s[x]; }, d, to.w);
    }
  });
  return true;
}

bool SoftwareRaster::FillTriangle(SDL_Surface* target, const SDL_Rect& clip,
                                  const Corner corners[3], SDL_Color color, Blend blend) {
  if (!IsTarget(target)) return false;
  Edges e;
  if (!SetUp(target, clip, corners, e)) return true;
  // SDL fills the triangle into a cleared picture of its box and blends
  // that over the target; the cleared pixels leave it as it is.
  u32 s = (static_cast<u32>(color.a) << 24) | (static_cast<u32>(color.r) << 16) |
          (static_cast<u32>(color.g) << 8) | color.b;
  if (blend == Blend::Alpha) {
    if (color.a == 0) return true;
    Cover(target, e, [&](u32* row, int from, int to, i64, i64) {
      for (int x = from; x < to; ++x)
        row[x] = PixelAlpha<true>(s, row[x]);
    });
    return true;
  }
  Blender<false, false, true, true> add(SDL_Color{255, 255, 255, 255});
  Cover(target, e, [&](u32* row, int from, int to, i64, i64) {
    for (int x = from; x < to; ++x)
      row[x] = add(s, row[x]);
  });
  return true;
}

bool SoftwareRaster::BlitTriangle(SDL_Surface* target, const SDL_Rect& clip,
                                  const SDL_Surface* source, Corner c[3], SDL_Color color,
                                  Blend blend) {
  Layout layout = LayoutOf(source);
  if (!IsTarget(target) || layout == Layout::None) return false;
  for (int k = 0; k < 3; ++k) {
    if (c[k].u < 0 || c[k].v < 0 || c[k].u > source->w || c[k].v > source->h) return false;
  }
  // The filler interpolates up to the largest texel included, so that one
  // is taken one back.
  int minU = std::min({c[0].u, c[1].u, c[2].u}), maxU = std::max({c[0].u, c[1].u, c[2].u});
  int minV = std::min({c[0].v, c[1].v, c[2].v}), maxV = std::max({c[0].v, c[1].v, c[2].v});
  for (int k = 0; k < 3; ++k) {
    if (maxU > minU && c[k].u == maxU) --c[k].u;
    if (maxV > minV && c[k].v == maxV) --c[k].v;
  }
  for (int k = 0; k < 3; ++k) {
    if (c[k].u >= source->w || c[k].v >= source->h) return false;
  }
  Edges e;
  if (!SetUp(target, clip, c, e)) return true;
  if (e.area > 0x7fffffff) return false;  // beyond SDL's own arithmetic
  i64 su0 = c[0].u - c[2].u, su1 = c[1].u - c[2].u;
  i64 sv0 = c[0].v - c[2].v, sv1 = c[1].v - c[2].v;
  i64 baseU = static_cast<i64>(c[2].u) * e.area, baseV = static_cast<i64>(c[2].v) * e.area;
  // Texel coordinates are (w0 * su0 + w1 * su1 + base) / area, stepped per
  // pixel as a quotient and a remainder.
  i64 stepU = e.dx[0] * su0 + e.dx[1] * su1;
  i64 stepV = e.dx[0] * sv0 + e.dx[1] * sv1;
  const i64 area = e.area;
  const auto* pixels = static_cast<const std::uint8_t*>(source->pixels);
  const int pitch = source->pitch;
  WithBlender(color, blend, layout, [&](auto g) {
    Cover(target, e, [&](u32* row, int from, int to, i64 w0, i64 w1) {
      i64 nu = (w0 + from * e.dx[0]) * su0 + (w1 + from * e.dx[1]) * su1 + baseU;
      i64 nv = (w0 + from * e.dx[0]) * sv0 + (w1 + from * e.dx[1]) * sv1 + baseV;
      // Four interleaved walks, pixel i taken by walk i % 4, each stepping
      // four pixels at once: the same quotients and remainders, without one
      // long chain of carries. Everything fits 32 bits: texels, and
      // remainders below the area (itself below 2^31, as SDL's own
      // arithmetic needs).
      const u32 a32 = static_cast<u32>(area);
      i64 q4u, r4u, q4v, r4v;
      DivFloor(stepU * 4, area, q4u, r4u);
      DivFloor(stepV * 4, area, q4v, r4v);
      const int stepU4 = static_cast<int>(q4u);
      const u32 stepRu4 = static_cast<u32>(r4u), stepRv4 = static_cast<u32>(r4v);
      const std::ptrdiff_t rowStep4 = static_cast<std::ptrdiff_t>(q4v) * pitch;
      int u[4];
      u32 ru[4], rv[4];
      std::ptrdiff_t line[4];  // offsets of the texel rows
      for (int k = 0; k < 4; ++k) {
        i64 qu, rem, qv, remv;
        DivFloor(nu + k * stepU, area, qu, rem);
        DivFloor(nv + k * stepV, area, qv, remv);
        u[k] = static_cast<int>(qu);
        ru[k] = static_cast<u32>(rem);
        rv[k] = static_cast<u32>(remv);
        line[k] = static_cast<std::ptrdiff_t>(qv) * pitch;
      }
      auto texel = [&](int i) {
        int k = i & 3;
        u32 p = reinterpret_cast<const u32*>(pixels + line[k])[u[k]];
        // The carries without branches: they come unevenly.
        u32 r = ru[k] + stepRu4;
        u32 cu = r >= a32;
        u[k] += stepU4 + static_cast<int>(cu);
        ru[k] = r - (a32 & (0u - cu));
        u32 rr = rv[k] + stepRv4;
        u32 cv = rr >= a32;
        line[k] += rowStep4 + (cv ? pitch : 0);
        rv[k] = rr - (a32 & (0u - cv));
        return p;
      };
      BlendRow(g, color, texel, row + from, to - from);
    });
  });
  return true;
}

}  // namespace engine
