#include "engine/DrawList.h"

#include <SDL.h>

#include <cmath>

#include "engine/Texture.h"

namespace engine {

DrawList::DrawList(SDL_Renderer* renderer, int width, int height)
    : renderer_(renderer), width_(width), height_(height) {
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
}

void DrawList::AddTriangles(const Texture* texture, const DrawVertex* v, int vertexCount,
                            const int* indices, int indexCount) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  if (texture && !texture->isWhite() && !texture->sdl()) return;  // released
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

void DrawList::ApplyClip() {
  if (!renderer_) return;
  const Rect& c = clips_.back();
  int x0 = static_cast<int>(std::floor(c.x));
  int x1 = static_cast<int>(std::ceil(c.xMax()));
  int top = static_cast<int>(std::floor(height_ - c.yMax()));
  int bottom = static_cast<int>(std::ceil(height_ - c.y));
  SDL_Rect r{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
  if (r.w == 0 || r.h == 0) r = SDL_Rect{-2, -2, 1, 1};  // nothing may draw
  SDL_RenderSetClipRect(renderer_, &r);
}

void DrawList::Flush() {
  if (indices_.empty() || !renderer_) {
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

}  // namespace engine
