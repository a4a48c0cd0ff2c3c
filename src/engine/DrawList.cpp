/*
 * Collects coloured, textured triangles and sends them to the SDL renderer in batches, turning
 * y-up input into SDL's y-down pixels. A batch shares one texture, blend mode and clip, so
 * changing any of these first calls Flush, which draws the waiting triangles under the old
 * settings. On a software renderer, meshes made only of upright quads skip the batch and are drawn
 * at once by CopyQuads, which flushes first to keep the drawing order.
 */
#include "engine/DrawList.h"

#include <SDL.h>

#include <cmath>

#include "engine/Texture.h"

namespace engine {

DrawList::DrawList(SDL_Renderer* renderer, int width, int height)
    : renderer_(renderer), width_(width), height_(height) {
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  // This entry covers the whole target and is never popped, so clips_.back() stays valid for
  // PushClip and ApplyClip.
  clips_.push_back(Rect{0, 0, static_cast<float>(width), static_cast<float>(height)});
  ApplyClip();
}

DrawList::~DrawList() {
  // The last batch must go out before the clip is lifted, or it would draw outside its rectangle.
  Flush();
  if (renderer_) SDL_RenderSetClipRect(renderer_, nullptr);
}

void DrawList::Use(const Texture* texture) {
  // No texture and the white texture both become null here, so plain shapes from either source
  // share a batch.
  SDL_Texture* t = texture && !texture->isWhite() ? texture->sdl() : nullptr;
  if (t != texture_) {
    Flush();
    texture_ = t;
  }
}

namespace {

// An upright quad of one colour with upright texture coordinates, as UI
// rectangles are: the software renderer copies those far faster than it fills
// triangles.
bool UprightQuad(const DrawVertex* v, const int* idx) {
  // Accepts just the index order that AddQuad builds, b, b+1, b+2, b+2, b+3, b, with the corners
  // running bottom left, top left, top right, bottom right.
  int b = idx[0];
  if (idx[1] != b + 1 || idx[2] != b + 2 || idx[3] != b + 2 || idx[4] != b + 3 || idx[5] != b) {
    return false;
  }
  const DrawVertex* q = v + b;
  if (q[0].position.x != q[1].position.x || q[2].position.x != q[3].position.x ||
      q[1].position.y != q[2].position.y || q[0].position.y != q[3].position.y) {
    return false;
  }
  if (!(q[0].color == q[1].color) || !(q[0].color == q[2].color) || !(q[0].color == q[3].color)) {
    return false;
  }
  if (q[0].uv.x != q[1].uv.x || q[2].uv.x != q[3].uv.x || q[1].uv.y != q[2].uv.y ||
      q[0].uv.y != q[3].uv.y) {
    return false;
  }
  // Texture v grows downwards, so the top edge has the smaller v. Mirrored or flipped quads fail
  // here and are drawn as triangles, since the source rectangle in CopyQuads cannot express them.
  return q[0].position.x < q[2].position.x && q[1].position.y > q[0].position.y &&
         q[0].uv.x <= q[2].uv.x && q[1].uv.y <= q[0].uv.y;
}

}  // namespace

bool DrawList::CopyQuads(const Texture* texture, const DrawVertex* v, int vertexCount,
                         const int* indices, int indexCount) {
  if (indexCount % 6 != 0) return false;
  // Every quad is checked before anything is drawn, so false means nothing was drawn and
  // AddTriangles can still batch the whole mesh. The range test comes first because UprightQuad
  // reads four vertices from the first index.
  for (int i = 0; i < indexCount; i += 6) {
    if (indices[i] < 0 || indices[i] + 3 >= vertexCount || !UprightQuad(v, indices + i)) {
      return false;
    }
  }
  Flush();
  SDL_Texture* t = texture && !texture->isWhite() ? texture->sdl() : nullptr;
  SDL_BlendMode mode = blend_ == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  float h = static_cast<float>(height_);
  for (int i = 0; i < indexCount; i += 6) {
    const DrawVertex* q = v + indices[i];
    // SDL wants the top left corner: on a target 720 high, a quad from y 100 to 150 gets top 720 -
    // 150 = 570 and height 50.
    SDL_FRect dst{q[0].position.x, h - q[1].position.y, q[2].position.x - q[0].position.x,
                  q[1].position.y - q[0].position.y};
    Uint8 r = Color::To8(q[0].color.r), g = Color::To8(q[0].color.g), b = Color::To8(q[0].color.b),
          a = Color::To8(q[0].color.a);
    if (a == 0) continue;
    if (!t) {
      SDL_SetRenderDrawBlendMode(renderer_, mode);
      SDL_SetRenderDrawColor(renderer_, r, g, b, a);
      SDL_RenderFillRectF(renderer_, &dst);
      continue;
    }
    float tw = static_cast<float>(texture->width());
    float th = static_cast<float>(texture->height());
    // Texture coordinates become whole texels: on a texture 256 wide, u from 0.25 to 0.75 gives x
    // 64 and width 128.
    SDL_Rect src{static_cast<int>(std::lround(q[0].uv.x * tw)),
                 static_cast<int>(std::lround(q[1].uv.y * th)),
                 static_cast<int>(std::lround((q[2].uv.x - q[0].uv.x) * tw)),
                 static_cast<int>(std::lround((q[0].uv.y - q[1].uv.y) * th))};
    if (src.w <= 0 || src.h <= 0) continue;
    SDL_SetTextureBlendMode(t, mode);
    SDL_SetTextureColorMod(t, r, g, b);
    SDL_SetTextureAlphaMod(t, a);
    SDL_RenderCopyF(renderer_, t, &src, &dst);
    // Colour, alpha and blend mode stay on the SDL texture after the call, so they are put back
    // for whoever draws it next.
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    ++drawCalls_;
  }
  return true;
}

void DrawList::AddTriangles(const Texture* texture, const DrawVertex* v, int vertexCount,
                            const int* indices, int indexCount) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  // Without this test a released texture would reach Use as null and draw as a plain coloured
  // shape.
  if (texture && !texture->isWhite() && !texture->sdl()) return;  // released
  if (software_ && CopyQuads(texture, v, vertexCount, indices, indexCount)) return;
  // Must come before the append: a texture change flushes and empties the buffers that the new
  // vertices go into.
  Use(texture);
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
  // Mesh indices start at 0 and are shifted past the vertices already waiting: with 4 queued, 0,
  // 1, 2 become 4, 5, 6. vertexCount_ may grow only afterwards.
  for (int i = 0; i < indexCount; ++i)
    indices_.push_back(vertexCount_ + indices[i]);
  vertexCount_ += vertexCount;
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
  // v is 1 along the bottom edge, as UprightQuad expects, so plain rectangles qualify for the
  // software path.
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
  // Intersecting with the enclosing clip means a nested clip can only narrow the area, never widen
  // it.
  clips_.push_back(Rect::Intersect(clips_.back(), rect));
  ApplyClip();
}

void DrawList::PopClip() {
  if (clips_.size() <= 1) return;
  Flush();
  clips_.pop_back();
  ApplyClip();
}

void DrawList::ApplyClip() {
  if (!renderer_) return;
  const Rect& c = clips_.back();
  // Rounding outwards keeps partly covered edge pixels: x from 10.4 to 20.2 becomes 10 to 21.
  int x0 = static_cast<int>(std::floor(c.x));
  int x1 = static_cast<int>(std::ceil(c.xMax()));
  int top = static_cast<int>(std::floor(height_ - c.yMax()));
  int bottom = static_cast<int>(std::ceil(height_ - c.y));
  SDL_Rect r{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
  if (r.w == 0 || r.h == 0) r = SDL_Rect{-2, -2, 1, 1};  // nothing may draw
  SDL_RenderSetClipRect(renderer_, &r);
}

void DrawList::Flush() {
  // Without a renderer the batch is discarded, so the buffers do not grow without end.
  if (indices_.empty() || !renderer_) {
    vertexBytes_.clear();
    indices_.clear();
    vertexCount_ = 0;
    return;
  }
  SDL_BlendMode mode = blend_ == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  if (texture_) SDL_SetTextureBlendMode(texture_, mode);
  // SDL takes the blend mode from the renderer when there is no texture and from the texture
  // otherwise, so both are set.
  SDL_SetRenderDrawBlendMode(renderer_, mode);
  SDL_RenderGeometry(renderer_, texture_, reinterpret_cast<const SDL_Vertex*>(vertexBytes_.data()),
                     vertexCount_, indices_.data(), static_cast<int>(indices_.size()));
  if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  ++drawCalls_;
  vertexBytes_.clear();
  indices_.clear();
  vertexCount_ = 0;
}

}  // namespace engine
