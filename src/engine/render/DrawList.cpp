#include "engine/render/DrawList.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/SoftwareRaster.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

bool gOwnRasterising = true;

SoftwareRaster::Blend RasterBlend(BlendMode mode) {
  return mode == BlendMode::Additive ? SoftwareRaster::Blend::Additive
                                     : SoftwareRaster::Blend::Alpha;
}

}  // namespace

void DrawList::SetOwnRasterising(bool on) {
  gOwnRasterising = on;
}

bool DrawList::ownRasterising() {
  return gOwnRasterising;
}

DrawList::DrawList(SDL_Renderer* renderer, int width, int height, SDL_Surface* target)
    : renderer_(renderer), width_(width), height_(height) {
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  // Drawing into the target directly needs it to be what the renderer draws
  // on, unscaled and whole.
  if (software_ && gOwnRasterising && SoftwareRaster::Supports(target) &&
      !SDL_GetRenderTarget(renderer_) && target->w == width && target->h == height) {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    SDL_Rect view{0, 0, 0, 0};
    SDL_RenderGetViewport(renderer_, &view);
    if (sx == 1 && sy == 1 && view.x == 0 && view.y == 0 && view.w == width && view.h == height)
      target_ = target;
  }
  clips_.push_back(Rect{0, 0, static_cast<float>(width), static_cast<float>(height)});
  ApplyClip();
}

DrawList::~DrawList() {
  Flush();
  if (renderer_) SDL_RenderSetClipRect(renderer_, nullptr);
}

void DrawList::Use(const Texture* texture) {
  SDL_Texture* t = texture && !texture->isWhite() ? texture->sdl() : nullptr;
  if (t != texture_) {
    Flush();
    texture_ = t;
  }
  source_ = t ? texture : nullptr;
}

namespace {

// The software renderer turns a float rectangle into whole pixels by
// truncating its position and its size apart, so a shared edge at x = 310.5
// ends one rectangle at 309 and starts the next at 310, leaving a column
// unpainted. Upright rectangles are therefore snapped here, each edge on its
// own, to the pixels whose centres they contain, and copied with whole-pixel
// rectangles; other triangles go to its triangle filler (QueueReaching).
int PixelEdge(float x) {
  return static_cast<int>(std::ceil(x - 0.5f));
}

}  // namespace

// The corners of an upright quad of one colour whose texture coordinates
// follow its sides, made of two triangles that share a diagonal (in any
// vertex order), as UI rectangles, sprites and cards facing the camera are.
struct DrawList::UprightQuad {
  Vector2 min;    // bottom left, screen pixels (y up)
  Vector2 max;    // top right
  Vector2 uvMin;  // texture coordinates at the bottom left (v down)
  Vector2 uvMax;  // at the top right
  Color color;
};

bool DrawList::FindUprightQuad(const DrawVertex* v, int vertexCount, const int* idx,
                               UprightQuad& out) {
  for (int i = 0; i < 6; ++i) {
    if (idx[i] < 0 || idx[i] >= vertexCount) return false;
  }
  const DrawVertex& a = v[idx[0]];
  float x0 = a.position.x, x1 = a.position.x, y0 = a.position.y, y1 = a.position.y;
  for (int i = 1; i < 6; ++i) {
    const Vector2& p = v[idx[i]].position;
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  if (!(x0 < x1) || !(y0 < y1)) return false;
  // Corner bits: 1 right, 2 top. Every vertex sits on a corner; texture
  // coordinates follow the corners (u by x, v by y) and the colour is one.
  bool seen[4] = {false, false, false, false};
  float u[2] = {0, 0}, w[2] = {0, 0};
  bool uSet[2] = {false, false}, wSet[2] = {false, false};
  int tri[2] = {0, 0};  // corner bits present in each triangle
  for (int i = 0; i < 6; ++i) {
    const DrawVertex& q = v[idx[i]];
    if (!(q.color == a.color)) return false;
    int cx = q.position.x == x0 ? 0 : q.position.x == x1 ? 1 : -1;
    int cy = q.position.y == y0 ? 0 : q.position.y == y1 ? 1 : -1;
    if (cx < 0 || cy < 0) return false;
    if (uSet[cx] ? u[cx] != q.uv.x : false) return false;
    if (wSet[cy] ? w[cy] != q.uv.y : false) return false;
    u[cx] = q.uv.x;
    uSet[cx] = true;
    w[cy] = q.uv.y;
    wSet[cy] = true;
    int corner = cx | (cy << 1);
    if (tri[i / 3] & (1 << corner)) return false;  // a degenerate triangle
    tri[i / 3] |= 1 << corner;
    seen[corner] = true;
  }
  if (!(seen[0] && seen[1] && seen[2] && seen[3])) return false;
  // Each triangle leaves out one corner; together they cover the rectangle
  // only when those corners are opposite.
  int missing0 = 0, missing1 = 0;
  for (int c = 0; c < 4; ++c) {
    if (!(tri[0] & (1 << c))) missing0 = c;
    if (!(tri[1] & (1 << c))) missing1 = c;
  }
  if ((missing0 ^ missing1) != 3) return false;
  out = {{x0, y0}, {x1, y1}, {u[0], w[0]}, {u[1], w[1]}, a.color};
  return true;
}

bool DrawList::CopyQuad(const Texture* texture, UprightQuad& q) {
  Uint8 r = Color::To8(q.color.r), g = Color::To8(q.color.g), b = Color::To8(q.color.b),
        a = Color::To8(q.color.a);
  if (a == 0) return true;
  float h = static_cast<float>(height_);
  int left = PixelEdge(q.min.x), right = PixelEdge(q.max.x);
  int top = PixelEdge(h - q.max.y), bottom = PixelEdge(h - q.min.y);
  if (right <= left || bottom <= top) return true;
  SDL_Rect dst{left, top, right - left, bottom - top};
  SDL_Rect clip = ClipPixels();
  SDL_Rect inside;
  if (!SDL_IntersectRect(&dst, &clip, &inside)) return true;
  if (!SDL_RectEquals(&inside, &dst) && texture && !texture->isWhite()) {
    // A scaled copy cut by the clip rectangle is stretched anew over what
    // remains, moving its texels; the triangle filler cuts it in place. The
    // corners go to the pixel edges a copy would use.
    q.min = {static_cast<float>(left), h - static_cast<float>(bottom)};
    q.max = {static_cast<float>(right), h - static_cast<float>(top)};
    return false;
  }
  SDL_BlendMode mode = blend_ == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  SDL_Texture* t = texture && !texture->isWhite() ? texture->sdl() : nullptr;
  if (!t && target_) {
    SDL_RenderFlush(renderer_);
    if (SoftwareRaster::FillRect(target_, clip, dst, SDL_Color{r, g, b, a}, RasterBlend(blend_)))
      return true;
  }
  if (!t) {
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_RenderFillRect(renderer_, &dst);
    return true;
  }
  float tw = static_cast<float>(texture->width());
  float th = static_cast<float>(texture->height());
  int u0 = static_cast<int>(std::lround(q.uvMin.x * tw));
  int u1 = static_cast<int>(std::lround(q.uvMax.x * tw));
  int v0 = static_cast<int>(std::lround(q.uvMax.y * th));  // the top
  int v1 = static_cast<int>(std::lround(q.uvMin.y * th));
  int flip = SDL_FLIP_NONE;
  if (u1 < u0) {
    std::swap(u0, u1);
    flip |= SDL_FLIP_HORIZONTAL;
  }
  if (v1 < v0) {
    std::swap(v0, v1);
    flip |= SDL_FLIP_VERTICAL;
  }
  SDL_Rect src{u0, v0, u1 - u0, v1 - v0};
  if (src.w <= 0 || src.h <= 0) return true;
  if (target_ && flip == SDL_FLIP_NONE && texture->pixels()) {
    SDL_RenderFlush(renderer_);
    // Only plain unscaled copies use the opaque runs.
    bool plain = src.w == dst.w && src.h == dst.h && r == 255 && g == 255 && b == 255 && a == 255 &&
                 blend_ == BlendMode::Alpha;
    if (SoftwareRaster::Copy(target_, clip, texture->pixels(), src, dst, SDL_Color{r, g, b, a},
                             RasterBlend(blend_), plain ? texture->opaqueRuns() : nullptr)) {
      ++drawCalls_;
      return true;
    }
  }
  SDL_SetTextureBlendMode(t, mode);
  SDL_SetTextureColorMod(t, r, g, b);
  SDL_SetTextureAlphaMod(t, a);
  if (flip == SDL_FLIP_NONE) {
    SDL_RenderCopy(renderer_, t, &src, &dst);
  } else {
    SDL_RenderCopyEx(renderer_, t, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  }
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  ++drawCalls_;
  return true;
}

void DrawList::AddTriangles(const Texture* texture, const DrawVertex* v, int vertexCount,
                            const int* indices, int indexCount) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  if (texture && !texture->isWhite() && !texture->sdl()) return;  // released
  if (!software_) {
    Queue(texture, v, vertexCount, indices, indexCount);
    return;
  }
  // Upright quads are copied in place; the triangles between them are queued
  // in order.
  int from = 0;
  int base = -1;  // where this mesh's vertices start in the queue
  bool margin = texture && !texture->isWhite() && texture->margin() > 0;
  auto queue = [&](int end) {
    if (end <= from) return;
    if (margin) {
      QueueReaching(texture, v, vertexCount, indices + from, end - from);
      return;
    }
    if (base < 0) base = Queue(texture, v, vertexCount, nullptr, 0);
    for (int i = from; i < end; ++i)
      indices_.push_back(base + indices[i]);
  };
  for (int i = 0; i + 6 <= indexCount; i += 3) {
    UprightQuad q;
    if (!FindUprightQuad(v, vertexCount, indices + i, q)) continue;
    queue(i);
    Flush();
    base = -1;
    if (!CopyQuad(texture, q)) {
      DrawVertex corners[4] = {{q.min, q.color, {q.uvMin.x, q.uvMin.y}},
                               {{q.min.x, q.max.y}, q.color, {q.uvMin.x, q.uvMax.y}},
                               {q.max, q.color, {q.uvMax.x, q.uvMax.y}},
                               {{q.max.x, q.min.y}, q.color, {q.uvMax.x, q.uvMin.y}}};
      static const int kQuad[6] = {0, 1, 2, 2, 3, 0};
      QueueReaching(texture, corners, 4, kQuad, 6);
    }
    i += 3;
    from = i + 3;
  }
  queue(indexCount);
}

namespace {

// What the software triangle filler computes with: positions in whole
// pixels doubled (it keeps one bit of fraction), texel coordinates in whole
// texels. It works in 32-bit integers: the edge functions are products of
// position differences, and each pixel's texel is found from the third
// corner's texel coordinate times twice the triangle's area (in doubled
// pixels). A corner further than kGuard pixels from the origin, or a third
// corner whose texel coordinate times that area passes 2^31 - 1, makes those
// products wrap, and the filler reads far outside the texture. Such a
// triangle is cut in two along its longest side until its parts are safe;
// parts wholly outside the clip are left out, as the filler draws nothing
// of them.
constexpr long long kGuard = 8000;
constexpr long long kIntMax = 2147483647LL;
constexpr int kMostCuts = 40;

}  // namespace

void DrawList::QueueReaching(const Texture* texture, const DrawVertex* v, int vertexCount,
                             const int* indices, int indexCount) {
  SDL_Rect clip = ClipPixels();
  float scaleX = 1, scaleY = 1;
  if (renderer_) SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  for (int i = 0; i + 3 <= indexCount; i += 3) {
    DrawVertex tri[3];
    bool ok = true;
    for (int k = 0; k < 3; ++k) {
      int at = indices[i + k];
      if (at < 0 || at >= vertexCount) {
        ok = false;
        break;
      }
      tri[k] = v[at];
    }
    if (ok) QueueReachingTriangle(texture, tri, clip, scaleX, scaleY, 0);
  }
}

void DrawList::QueueReachingTriangle(const Texture* texture, const DrawVertex* corners,
                                     const SDL_Rect& clip, float scaleX, float scaleY, int cuts) {
  // The software triangle filler takes each corner's texel as the whole part
  // of u times the texture's size, and stops one texel short of the largest
  // (in u and in v apart). So corners get the middle of their texel, the
  // largest one texel further on, into the texture's margin.
  float tw = static_cast<float>(texture->width());
  float th = static_cast<float>(texture->height());
  float mw = tw + static_cast<float>(texture->margin());
  float mh = th + static_cast<float>(texture->margin());
  float h = static_cast<float>(height_);
  DrawVertex tri[3];
  float us[3], vs[3];
  long long px[3], py[3];  // the filler's positions, whole pixels (y down)
  for (int k = 0; k < 3; ++k) {
    tri[k] = corners[k];
    us[k] = std::round(std::clamp(tri[k].uv.x, 0.0f, 1.0f) * tw);
    vs[k] = std::round(std::clamp(tri[k].uv.y, 0.0f, 1.0f) * th);
    double x = static_cast<double>(tri[k].position.x) * scaleX;
    double y = (static_cast<double>(h) - tri[k].position.y) * scaleY;
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    px[k] = static_cast<long long>(std::clamp(x, -1e8, 1e8));
    py[k] = static_cast<long long>(std::clamp(y, -1e8, 1e8));
  }
  // Wholly outside the clip (with a pixel to spare): nothing would show.
  long long x0 = std::min({px[0], px[1], px[2]}), x1 = std::max({px[0], px[1], px[2]});
  long long y0 = std::min({py[0], py[1], py[2]}), y1 = std::max({py[0], py[1], py[2]});
  if (x1 < clip.x - 1 || x0 > clip.x + clip.w + 1 || y1 < clip.y - 1 || y0 > clip.y + clip.h + 1)
    return;
  // The corner with the smallest texel coordinates goes last: the filler
  // multiplies the last one's by the area. Turning the corners keeps the
  // triangle, its winding and every pixel's texel.
  int last = 0;
  for (int k = 1; k < 3; ++k) {
    if (std::max(us[k], vs[k]) < std::max(us[last], vs[last])) last = k;
  }
  long long area =
      std::llabs((px[1] - px[0]) * (py[2] - py[0]) - (py[1] - py[0]) * (px[2] - px[0]));
  area *= 4;  // doubled positions
  bool near = true;
  for (int k = 0; k < 3; ++k)
    near = near && std::llabs(px[k]) <= kGuard && std::llabs(py[k]) <= kGuard;
  // The filler may add one texel to the largest coordinate (see below).
  long long reach = static_cast<long long>(std::max(us[last], vs[last])) + 1;
  if (!near || area > kIntMax || area * reach > kIntMax) {
    if (cuts >= kMostCuts) return;
    // Cut the longest side at its middle.
    int side = 0;
    double longest = -1;
    for (int k = 0; k < 3; ++k) {
      double dx = static_cast<double>(px[(k + 1) % 3] - px[k]);
      double dy = static_cast<double>(py[(k + 1) % 3] - py[k]);
      if (dx * dx + dy * dy > longest) {
        longest = dx * dx + dy * dy;
        side = k;
      }
    }
    const DrawVertex& a = corners[side];
    const DrawVertex& b = corners[(side + 1) % 3];
    const DrawVertex& c = corners[(side + 2) % 3];
    DrawVertex m{(a.position + b.position) * 0.5f, a.color, (a.uv + b.uv) * 0.5f};
    m.color = Color{(a.color.r + b.color.r) * 0.5f, (a.color.g + b.color.g) * 0.5f,
                    (a.color.b + b.color.b) * 0.5f, (a.color.a + b.color.a) * 0.5f};
    DrawVertex first[3] = {a, m, c};
    DrawVertex second[3] = {m, b, c};
    QueueReachingTriangle(texture, first, clip, scaleX, scaleY, cuts + 1);
    QueueReachingTriangle(texture, second, clip, scaleX, scaleY, cuts + 1);
    return;
  }
  // (A triangle along one texel column or row keeps it as it is.)
  float uMax = std::max({us[0], us[1], us[2]});
  float vMax = std::max({vs[0], vs[1], vs[2]});
  bool uSpan = uMax > std::min({us[0], us[1], us[2]});
  bool vSpan = vMax > std::min({vs[0], vs[1], vs[2]});
  DrawVertex out[3];
  for (int k = 0; k < 3; ++k) {
    DrawVertex& o = out[k];
    int from = (last + 1 + k) % 3;
    o = tri[from];
    float u = us[from] + (uSpan && us[from] == uMax ? 1.5f : 0.5f);
    float w = vs[from] + (vSpan && vs[from] == vMax ? 1.5f : 0.5f);
    o.uv = {std::min(u / mw, 1.0f), std::min(w / mh, 1.0f)};
  }
  static const int kTri[3] = {0, 1, 2};
  Queue(texture, out, 3, kTri, 3);
}

int DrawList::Queue(const Texture* texture, const DrawVertex* v, int vertexCount,
                    const int* indices, int indexCount) {
  Use(texture);
  int base = vertexCount_;
  auto* out = [&] {
    std::size_t at = vertexBytes_.size();
    vertexBytes_.resize(at + sizeof(SDL_Vertex) * vertexCount);
    return reinterpret_cast<SDL_Vertex*>(vertexBytes_.data() + at);
  }();
  float h = static_cast<float>(height_);
  for (int i = 0; i < vertexCount; ++i) {
    out[i].position = SDL_FPoint{v[i].position.x, h - v[i].position.y};
    out[i].color = SDL_Color{Color::To8(v[i].color.r), Color::To8(v[i].color.g),
                             Color::To8(v[i].color.b), Color::To8(v[i].color.a)};
    out[i].tex_coord = SDL_FPoint{v[i].uv.x, v[i].uv.y};
  }
  for (int i = 0; i < indexCount; ++i)
    indices_.push_back(base + indices[i]);
  vertexCount_ += vertexCount;
  return base;
}

void DrawList::AddQuad(const Texture* texture, const Vector2 corners[4], const Vector2 uvs[4],
                       Color color) {
  DrawVertex v[4];
  for (int i = 0; i < 4; ++i)
    v[i] = {corners[i], color, uvs[i]};
  static const int kIdx[6] = {0, 1, 2, 2, 3, 0};
  AddTriangles(texture, v, 4, kIdx, 6);
}

void DrawList::AddRect(const Rect& r, Color color) {
  Vector2 c[4] = {r.min(), {r.x, r.yMax()}, r.max(), {r.xMax(), r.y}};
  Vector2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  AddQuad(nullptr, c, uv, color);
}

void DrawList::SetBlendMode(BlendMode mode) {
  if (mode == blend_) return;
  Flush();
  blend_ = mode;
}

void DrawList::PushClip(const Rect& rect) {
  Flush();
  clips_.push_back(Rect::Intersect(clips_.back(), rect));
  ApplyClip();
}

void DrawList::PopClip() {
  if (clips_.size() <= 1) return;
  Flush();
  clips_.pop_back();
  ApplyClip();
}

SDL_Rect DrawList::ClipPixels() const {
  const Rect& c = clips_.back();
  int x0 = static_cast<int>(std::floor(c.x));
  int x1 = static_cast<int>(std::ceil(c.xMax()));
  int top = static_cast<int>(std::floor(height_ - c.yMax()));
  int bottom = static_cast<int>(std::ceil(height_ - c.y));
  SDL_Rect r{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
  if (r.w == 0 || r.h == 0) r = SDL_Rect{-2, -2, 1, 1};  // nothing may draw
  return r;
}

void DrawList::ApplyClip() {
  if (!renderer_) return;
  SDL_Rect r = ClipPixels();
  SDL_RenderSetClipRect(renderer_, &r);
}

void DrawList::Flush() {
  if (indices_.empty() || !renderer_) {
    vertexBytes_.clear();
    indices_.clear();
    vertexCount_ = 0;
    return;
  }
  if (target_ && RasteriseBatch()) {
    ++drawCalls_;
    vertexBytes_.clear();
    indices_.clear();
    vertexCount_ = 0;
    return;
  }
  SDL_BlendMode mode = blend_ == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  if (texture_) SDL_SetTextureBlendMode(texture_, mode);
  SDL_SetRenderDrawBlendMode(renderer_, mode);
  SDL_RenderGeometry(renderer_, texture_, reinterpret_cast<const SDL_Vertex*>(vertexBytes_.data()),
                     vertexCount_, indices_.data(), static_cast<int>(indices_.size()));
  if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  ++drawCalls_;
  vertexBytes_.clear();
  indices_.clear();
  vertexCount_ = 0;
}

namespace {

// Whether SDL's software renderer would take the triangles at `prev` and
// `cur` (indices into `v`) for one upright rectangle and copy or fill it
// instead: they share two corners and both are right-angled at the others.
bool MayPairIntoRect(const SDL_Vertex* v, const int* prev, const int* cur) {
  int shared = 0;
  for (int j = 0; j < 3; ++j)
    shared += (prev[j] == cur[0] || prev[j] == cur[1] || prev[j] == cur[2]) ? 1 : 0;
  if (shared != 2) return false;
  auto at = [&](int k) { return v[k].position; };
  int k0 = cur[0], k1 = cur[1], k2 = cur[2];
  SDL_FPoint p0 = at(k0), p1 = at(k1), p2 = at(k2);
  int a, b, c, c2;
  if (p0.x <= p1.x && p0.y <= p1.y) {
    a = (p0.x <= p2.x && p0.y <= p2.y) ? k0 : k2;
  } else {
    a = (p1.x <= p2.x && p1.y <= p2.y) ? k1 : k2;
  }
  if (p0.x >= p1.x && p0.y >= p1.y) {
    b = (p0.x >= p2.x && p0.y >= p2.y) ? k0 : k2;
  } else {
    b = (p1.x >= p2.x && p1.y >= p2.y) ? k1 : k2;
  }
  c = (k0 != a && k0 != b) ? k0 : (k1 != a && k1 != b) ? k1 : k2;
  c2 = (prev[0] != a && prev[0] != b)   ? prev[0]
       : (prev[1] != a && prev[1] != b) ? prev[1]
                                        : prev[2];
  SDL_FPoint pa = at(a), pb = at(b);
  auto right = [&](SDL_FPoint q) {
    return (pa.x == q.x && pb.y == q.y) || (pa.y == q.y && pb.x == q.x);
  };
  return right(at(c)) && right(at(c2));
}

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

bool DrawList::RasteriseBatch() {
  const auto* v = reinterpret_cast<const SDL_Vertex*>(vertexBytes_.data());
  const int* idx = indices_.data();
  int count = static_cast<int>(indices_.size());
  if (count % 3 != 0) return false;
  const SDL_Surface* pixels = nullptr;
  int tw = 0, th = 0;
  if (texture_) {
    pixels = source_ ? source_->pixels() : nullptr;
    if (!pixels || !SoftwareRaster::SupportsSource(pixels)) return false;
    if (SDL_QueryTexture(texture_, nullptr, nullptr, &tw, &th) != 0) return false;
  }
  for (int i = 0; i < count; i += 3) {
    for (int k = 0; k < 3; ++k) {
      if (idx[i + k] < 0 || idx[i + k] >= vertexCount_) return false;
    }
    if (!SameColor(v[idx[i]].color, v[idx[i + 1]].color) ||
        !SameColor(v[idx[i]].color, v[idx[i + 2]].color))
      return false;
    if (i >= 3 && MayPairIntoRect(v, idx + i - 3, idx + i)) return false;
  }
  SDL_RenderFlush(renderer_);
  SDL_Rect clip = ClipPixels();
  SoftwareRaster::Blend blend = RasterBlend(blend_);
  for (int i = 0; i < count; i += 3) {
    SoftwareRaster::Corner c[3];
    for (int k = 0; k < 3; ++k) {
      const SDL_Vertex& q = v[idx[i + k]];
      c[k].x = static_cast<int>(q.position.x) * 2;
      c[k].y = static_cast<int>(q.position.y) * 2;
      if (pixels) {
        c[k].u = static_cast<int>(q.tex_coord.x * static_cast<float>(tw));
        c[k].v = static_cast<int>(q.tex_coord.y * static_cast<float>(th));
      }
    }
    SDL_Color color = v[idx[i]].color;
    bool done = pixels ? SoftwareRaster::BlitTriangle(target_, clip, pixels, c, color, blend)
                       : SoftwareRaster::FillTriangle(target_, clip, c, color, blend);
    if (!done) {
      // Through SDL, in its place among the others.
      static const int kTri[3] = {0, 1, 2};
      SDL_Vertex tri[3] = {v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]};
      SDL_BlendMode mode = blend_ == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
      if (texture_) SDL_SetTextureBlendMode(texture_, mode);
      SDL_SetRenderDrawBlendMode(renderer_, mode);
      SDL_RenderGeometry(renderer_, texture_, tri, 3, kTri, 3);
      if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
      SDL_RenderFlush(renderer_);
    }
  }
  return true;
}

}  // namespace engine
