#include "engine/render/SoftwareRaster.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// Blends a row of `n` texels onto `d` with blender `g`. The texels are
// read from `src` in increasing order: `src.Four(i)` gives those of pixels
// i..i+3 (SSE2 only), `src.One(i)` that of pixel i, for the pixels after
// the last four (all of them without SSE2). Four at a time where the
// processor has SSE2, with the same arithmetic (a * b / 255 rounded down is
// (x + 1) * 257 >> 16 for every product x of two channel values).
template <bool kModColor, bool kModAlpha, bool kAdd, bool kArgb, typename Src>
void BlendRow(const Blender<kModColor, kModAlpha, kAdd, kArgb>& g, SDL_Color c, Src& src, u32* d,
              int n) {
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
    __m128i s = src.Four(x);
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
    d[x] = g(src.One(x), d[x]);
}

// The texels of a row of an unscaled copy.
struct RowTexels {
  const u32* s;
#if defined(__SSE2__)
  __m128i Four(int x) const {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
  }
#endif
  u32 One(int x) const {
    return s[x];
  }
};

// Of a scaled copy: column x shows texel col[x].
struct ColumnTexels {
  const u32* s;
  const int* col;
#if defined(__SSE2__)
  __m128i Four(int x) const {
    return _mm_set_epi32(static_cast<int>(s[col[x + 3]]), static_cast<int>(s[col[x + 2]]),
                         static_cast<int>(s[col[x + 1]]), static_cast<int>(s[col[x]]));
  }
#endif
  u32 One(int x) const {
    return s[col[x]];
  }
};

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

// Opaque texels of the source's layout (kSame) or the other one, copied as
// the per-pixel alpha blitters leave them.
template <bool kSame>
void OpaqueRow(const u32* s, u32* d, int n) {
  if (kSame) {
    std::memcpy(d, s, static_cast<std::size_t>(n) * 4);
    return;
  }
  int x = 0;
#if defined(__SSE2__)
  const __m128i ag = _mm_set1_epi32(static_cast<int>(0xff00ff00u));
  const __m128i low = _mm_set1_epi32(0xff);
  auto swap = [&](__m128i v) {
    return _mm_or_si128(_mm_and_si128(v, ag),
                        _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 16), low),
                                     _mm_slli_epi32(_mm_and_si128(v, low), 16)));
  };
  for (; x + 8 <= n; x += 8) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x + 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), swap(a));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x + 4), swap(b));
  }
#endif
  for (; x < n; ++x) {
    u32 v = s[x];
    d[x] = (v & 0xff00ff00u) | ((v >> 16) & 0xff) | ((v & 0xff) << 16);
  }
}

// A row of a plain copy: the part within the opaque run [a, b) copied as it
// is, the rest blended.
template <bool kSame>
void PlainRow(const u32* s, u32* d, int n, int a, int b) {
  a = std::clamp(a, 0, n);
  b = std::clamp(b, a, n);
  if (b - a < 8) {
    PixelAlphaRow<kSame>(s, d, n);
    return;
  }
  PixelAlphaRow<kSame>(s, d, a);
  OpaqueRow<kSame>(s + a, d + a, b - a);
  PixelAlphaRow<kSame>(s + b, d + b, n - b);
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

// A quotient and remainder (0 <= r < d) of a value stepped by a constant:
// the divisions once, each step an addition and at most one carry.
struct Stepped {
  i64 q = 0;
  i64 r = 0;
  i64 stepQ = 0;
  i64 stepR = 0;
  i64 d = 1;

  Stepped() = default;
  Stepped(i64 n, i64 step, i64 divisor) : d(divisor) {
    DivFloor(n, d, q, r);
    DivFloor(step, d, stepQ, stepR);
  }
  void Step() {
    q += stepQ;
    r += stepR;
    if (r >= d) {
      r -= d;
      ++q;
    }
  }
};

// The texels along a row of a textured triangle: four interleaved walks,
// pixel i taken by walk i % 4, each stepping four pixels at once (the same
// quotients and remainders as one walk, without one long chain of carries).
// A walk is the byte offset of its texel and the remainders of u and v,
// below the area (itself below 2^31, as SDL's own arithmetic needs); the
// carries come unevenly, so they are taken without branches.
struct TriangleTexels {
  struct Steps {
    std::int32_t offset;  // bytes, for four pixels without the carries
    u32 u;                // remainders, for four pixels
    u32 v;
    u32 area;
    std::int32_t pitch;
    std::int32_t ahead;  // bytes from a texel to the one a row further down
  };
  const std::uint8_t* pixels;
#if defined(__SSE2__)
  __m128i off, ru, rv;
  __m128i stepOff, stepRu, stepRv, area, last, flip, four, pitch;
  std::int32_t ahead;

  TriangleTexels(const std::uint8_t* p, const Steps& st, const std::int32_t offsets[4],
                 const u32 remU[4], const u32 remV[4])
      : pixels(p) {
    off = _mm_loadu_si128(reinterpret_cast<const __m128i*>(offsets));
    ru = _mm_loadu_si128(reinterpret_cast<const __m128i*>(remU));
    rv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(remV));
    stepOff = _mm_set1_epi32(st.offset);
    stepRu = _mm_set1_epi32(static_cast<int>(st.u));
    stepRv = _mm_set1_epi32(static_cast<int>(st.v));
    area = _mm_set1_epi32(static_cast<int>(st.area));
    // Unsigned comparisons through signed ones, the top bit flipped.
    flip = _mm_set1_epi32(static_cast<int>(0x80000000u));
    last = _mm_xor_si128(_mm_set1_epi32(static_cast<int>(st.area - 1)), flip);
    four = _mm_set1_epi32(4);
    pitch = _mm_set1_epi32(st.pitch);
    ahead = st.ahead;
  }
  u32 At(std::int32_t offset) const {
    u32 t;
    std::memcpy(&t, pixels + offset, 4);
    return t;
  }
  __m128i Four(int) {
    std::int32_t o0 = _mm_cvtsi128_si32(off);
    std::int32_t o1 = _mm_cvtsi128_si32(_mm_shuffle_epi32(off, 0x55));
    std::int32_t o2 = _mm_cvtsi128_si32(_mm_shuffle_epi32(off, 0xaa));
    std::int32_t o3 = _mm_cvtsi128_si32(_mm_shuffle_epi32(off, 0xff));
    // The next row reads near a row further down: asked for ahead.
    _mm_prefetch(reinterpret_cast<const char*>(pixels + o0 + ahead), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(pixels + o3 + ahead), _MM_HINT_T0);
    __m128i t = _mm_set_epi32(static_cast<int>(At(o3)), static_cast<int>(At(o2)),
                              static_cast<int>(At(o1)), static_cast<int>(At(o0)));
    ru = _mm_add_epi32(ru, stepRu);
    __m128i cu = _mm_cmpgt_epi32(_mm_xor_si128(ru, flip), last);
    ru = _mm_sub_epi32(ru, _mm_and_si128(area, cu));
    rv = _mm_add_epi32(rv, stepRv);
    __m128i cv = _mm_cmpgt_epi32(_mm_xor_si128(rv, flip), last);
    rv = _mm_sub_epi32(rv, _mm_and_si128(area, cv));
    off = _mm_add_epi32(_mm_add_epi32(off, stepOff),
                        _mm_add_epi32(_mm_and_si128(four, cu), _mm_and_si128(pitch, cv)));
    return t;
  }
  // Only for the pixels after the last four: each walk's next texel.
  u32 One(int x) const {
    alignas(16) std::int32_t o[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(o), off);
    return At(o[x & 3]);
  }
#else
  Steps st;
  std::int32_t off[4];
  u32 ru[4], rv[4];

  TriangleTexels(const std::uint8_t* p, const Steps& steps, const std::int32_t offsets[4],
                 const u32 remU[4], const u32 remV[4])
      : pixels(p), st(steps) {
    for (int k = 0; k < 4; ++k) {
      off[k] = offsets[k];
      ru[k] = remU[k];
      rv[k] = remV[k];
    }
  }
  u32 One(int x) {
    int k = x & 3;
    u32 t;
    std::memcpy(&t, pixels + off[k], 4);
    u32 r = ru[k] + st.u;
    u32 cu = r >= st.area;
    ru[k] = r - (st.area & (0u - cu));
    u32 rr = rv[k] + st.v;
    u32 cv = rr >= st.area;
    rv[k] = rr - (st.area & (0u - cv));
    off[k] += st.offset + static_cast<std::int32_t>(cu) * 4 + (cv ? st.pitch : 0);
    return t;
  }
#endif
};

// Where one edge function w + x * dx + bias >= 0 holds in a row, stepped
// row by row (w growing by dy): from a first pixel on (dx > 0), up to a last
// one (dx < 0), everywhere or nowhere (dx == 0).
struct EdgeSpan {
  i64 dx = 0;
  i64 v = 0;  // w + bias, for dx == 0
  i64 dy = 0;
  Stepped at;  // the first pixel (dx > 0) or the last one (dx < 0)

  EdgeSpan(i64 w, i64 edgeDx, i64 edgeDy, i64 bias) : dx(edgeDx), v(w + bias), dy(edgeDy) {
    // x >= ceil(-v / dx), that is floor((dx - 1 - v) / dx); or
    // x <= floor(v / -dx).
    if (dx > 0) at = Stepped(dx - 1 - v, -dy, dx);
    if (dx < 0) at = Stepped(v, dy, -dx);
  }
  // Narrows [from, to) of a row of `width` pixels.
  void Narrow(int width, int& from, int& to) const {
    if (dx == 0) {
      if (v < 0) to = 0;
    } else if (dx > 0) {
      if (at.q > from) from = static_cast<int>(std::min<i64>(at.q, width));
    } else if (at.q + 1 < to) {
      to = static_cast<int>(std::max<i64>(at.q + 1, 0));
    }
  }
  void Step() {
    if (dx == 0) {
      v += dy;
    } else {
      at.Step();
    }
  }
};

// Calls fn(rowPixels, from, to) for every row of the filler's box, in order:
// the row's covered pixels are [from, to), none when from >= to.
template <typename Fn>
void Cover(SDL_Surface* target, const Edges& e, Fn&& fn) {
  EdgeSpan edges[3] = {EdgeSpan(e.row[0], e.dx[0], e.dy[0], e.bias[0]),
                       EdgeSpan(e.row[1], e.dx[1], e.dy[1], e.bias[1]),
                       EdgeSpan(e.row[2], e.dx[2], e.dy[2], e.bias[2])};
  for (int y = 0; y < e.rect.h; ++y) {
    int from = 0, to = e.rect.w;
    for (const EdgeSpan& edge : edges)
      edge.Narrow(e.rect.w, from, to);
    fn(Row(target, e.rect.y + y) + e.rect.x, from, to);
    for (EdgeSpan& edge : edges)
      edge.Step();
  }
}

}  // namespace

bool SoftwareRaster::Supports(const SDL_Surface* target) {
  return IsTarget(target);
}

bool SoftwareRaster::SupportsSource(const SDL_Surface* source) {
  return LayoutOf(source) != Layout::None;
}

void SoftwareRaster::FindOpaqueRuns(const SDL_Surface* source, OpaqueRuns& out) {
  out.from.assign(static_cast<std::size_t>(source->h), 0);
  out.to.assign(static_cast<std::size_t>(source->h), 0);
  for (int y = 0; y < source->h; ++y) {
    const u32* s = Row(source, y);
    int best = 0, bestFrom = 0;
    for (int x = 0; x < source->w;) {
      if ((s[x] >> 24) != 255) {
        ++x;
        continue;
      }
      int start = x;
      while (x < source->w && (s[x] >> 24) == 255)
        ++x;
      if (x - start > best) {
        best = x - start;
        bestFrom = start;
      }
    }
    out.from[static_cast<std::size_t>(y)] = bestFrom;
    out.to[static_cast<std::size_t>(y)] = bestFrom + best;
  }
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
                          const SDL_Rect& from, const SDL_Rect& to, SDL_Color m, Blend blend,
                          const OpaqueRuns* opaque) {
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
        ColumnTexels texels{s, col};
        BlendRow(g, m, texels, d, to.w);
      }
    });
    return true;
  }
  bool plain = m.r == 255 && m.g == 255 && m.b == 255 && m.a == 255 && blend == Blend::Alpha;
  if (plain) {
    if (opaque && (opaque->from.size() != static_cast<std::size_t>(source->h) ||
                   opaque->to.size() != static_cast<std::size_t>(source->h)))
      opaque = nullptr;
    for (int y = 0; y < to.h; ++y) {
      const u32* s = Row(source, from.y + y) + from.x;
      u32* d = Row(target, to.y + y) + to.x;
      int a = 0, b = 0;
      if (opaque) {
        a = opaque->from[static_cast<std::size_t>(from.y + y)] - from.x;
        b = opaque->to[static_cast<std::size_t>(from.y + y)] - from.x;
      }
      if (layout == Layout::Argb) {
        PlainRow<true>(s, d, to.w, a, b);
      } else {
        PlainRow<false>(s, d, to.w, a, b);
      }
    }
    return true;
  }
  WithBlender(m, blend, layout, [&](auto g) {
    for (int y = 0; y < to.h; ++y) {
      const u32* s = Row(source, from.y + y) + from.x;
      u32* d = Row(target, to.y + y) + to.x;
      RowTexels texels{s};
      BlendRow(g, m, texels, d, to.w);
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
    Cover(target, e, [&](u32* row, int from, int to) {
      for (int x = from; x < to; ++x)
        row[x] = PixelAlpha<true>(s, row[x]);
    });
    return true;
  }
  Blender<false, false, true, true> add(SDL_Color{255, 255, 255, 255});
  Cover(target, e, [&](u32* row, int from, int to) {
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
  // Texels are found by 32-bit byte offsets.
  if (static_cast<i64>(source->h) * source->pitch > 0x7fffffff) return false;
  i64 su0 = c[0].u - c[2].u, su1 = c[1].u - c[2].u;
  i64 sv0 = c[0].v - c[2].v, sv1 = c[1].v - c[2].v;
  i64 baseU = static_cast<i64>(c[2].u) * e.area, baseV = static_cast<i64>(c[2].v) * e.area;
  // Texel coordinates are (w0 * su0 + w1 * su1 + base) / area (rounded
  // down), w0 and w1 being the first two edge functions: linear in the
  // pixel, so each row's start is stepped from the last one's and each
  // pixel's from its row's start, as quotients and remainders.
  const i64 area = e.area;
  const i64 stepU = e.dx[0] * su0 + e.dx[1] * su1;
  const i64 stepV = e.dx[0] * sv0 + e.dx[1] * sv1;
  Stepped rowU(e.row[0] * su0 + e.row[1] * su1 + baseU, e.dy[0] * su0 + e.dy[1] * su1, area);
  Stepped rowV(e.row[0] * sv0 + e.row[1] * sv1 + baseV, e.dy[0] * sv0 + e.dy[1] * sv1, area);
  // x * step for every x of the box (and three more, for the walks).
  thread_local std::vector<i64> alongU, alongV;
  const std::size_t along = static_cast<std::size_t>(e.rect.w) + 4;
  alongU.resize(along * 2);
  alongV.resize(along * 2);
  {
    Stepped u(0, stepU, area), v(0, stepV, area);
    for (std::size_t x = 0; x < along; ++x, u.Step(), v.Step()) {
      alongU[2 * x] = u.q;
      alongU[2 * x + 1] = u.r;
      alongV[2 * x] = v.q;
      alongV[2 * x + 1] = v.r;
    }
  }
  i64 q4u, r4u, q4v, r4v;
  DivFloor(stepU * 4, area, q4u, r4u);
  DivFloor(stepV * 4, area, q4v, r4v);
  const auto* pixels = static_cast<const std::uint8_t*>(source->pixels);
  const int pitch = source->pitch;
  const TriangleTexels::Steps steps{static_cast<std::int32_t>(q4v * pitch + q4u * 4),
                                    static_cast<u32>(r4u),
                                    static_cast<u32>(r4v),
                                    static_cast<u32>(area),
                                    pitch,
                                    static_cast<std::int32_t>(rowV.stepQ * pitch + rowU.stepQ * 4)};
  WithBlender(color, blend, layout, [&](auto g) {
    Cover(target, e, [&](u32* row, int from, int to) {
      if (from < to) {
        std::int32_t offsets[4];
        u32 ru[4], rv[4];
        for (int k = 0; k < 4; ++k) {
          std::size_t x = static_cast<std::size_t>(from + k) * 2;
          i64 qu = rowU.q + alongU[x], remu = rowU.r + alongU[x + 1];
          i64 qv = rowV.q + alongV[x], remv = rowV.r + alongV[x + 1];
          if (remu >= area) {
            remu -= area;
            ++qu;
          }
          if (remv >= area) {
            remv -= area;
            ++qv;
          }
          offsets[k] = static_cast<std::int32_t>(qv * pitch + qu * 4);
          ru[k] = static_cast<u32>(remu);
          rv[k] = static_cast<u32>(remv);
        }
        TriangleTexels texels(pixels, steps, offsets, ru, rv);
        BlendRow(g, color, texels, row + from, to - from);
      }
      rowU.Step();
      rowV.Step();
    });
  });
  return true;
}

}  // namespace engine
