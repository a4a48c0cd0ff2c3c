/*
 * Builds filtered copies of textures and keeps them in one process-wide cache. A request quantises
 * the filter, looks for a live variant with the same source and key, and otherwise reads the
 * pixels back through a render target, filters them on the CPU and makes a new texture. The sprite
 * overload goes through the texture overload, then caches a sprite copy that points at the
 * filtered texture. When a step fails, the source comes back and nothing is cached, so the next
 * request tries again.
 */
#include "engine/fx/FilteredTextures.h"

#include <SDL.h>

#include <list>
#include <map>
#include <utility>

#include "engine/app/App.h"

namespace engine {
namespace {

// The source is held weakly, so a cached copy does not keep the original texture alive.
struct Variant {
  std::weak_ptr<Texture> source;
  const Texture* sourceAddress = nullptr;
  std::uint64_t key = 0;
  std::shared_ptr<Texture> texture;
};

struct SpriteVariant {
  std::weak_ptr<Sprite> source;
  std::weak_ptr<Texture> texture;  // the filtered texture it was cut from
  SpritePtr sprite;
};

struct Cache {
  std::list<Variant> variants;  // most recently used first
  std::map<std::pair<const Sprite*, std::uint64_t>, SpriteVariant> sprites;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace

SDL_Surface* FilteredTextures::ReadPixels(const Texture& texture) {
  App* app = App::Current();
  SDL_Texture* src = texture.sdl();
  if (!app || !app->ok() || !src) return nullptr;
  int w = texture.width();
  int h = texture.height();
  if (w <= 0 || h <= 0) return nullptr;
  SDL_Renderer* r = app->renderer().sdl();
  SDL_Texture* target =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  // Everything changed here is put back, so this may run in the middle of
  // building a frame.
  SDL_Texture* previous = SDL_GetRenderTarget(r);
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(src, &blend);
  Uint8 mr = 255, mg = 255, mb = 255, ma = 255;
  SDL_GetTextureColorMod(src, &mr, &mg, &mb);
  SDL_GetTextureAlphaMod(src, &ma);
  Uint8 dr = 0, dg = 0, db = 0, da = 0;
  SDL_GetRenderDrawColor(r, &dr, &dg, &db, &da);

  // A missing surface or a failed target switch skips the drawing but still reaches the restores
  // and the cleanup below.
  bool ok = out && SDL_SetRenderTarget(r, target) == 0;
  if (ok) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    // With blending off and neutral modulation, the stored texels are copied unchanged, alpha
    // included.
    SDL_SetTextureBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(src, 255, 255, 255);
    SDL_SetTextureAlphaMod(src, 255);
    SDL_Rect whole{0, 0, w, h};  // without the texture's margin
    // The read takes from the current render target, so it has to come before the previous target
    // is put back.
    ok = SDL_RenderCopy(r, src, &whole, nullptr) == 0 &&
         SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) == 0;
    SDL_SetRenderTarget(r, previous);
  }
  SDL_SetTextureBlendMode(src, blend);
  SDL_SetTextureColorMod(src, mr, mg, mb);
  SDL_SetTextureAlphaMod(src, ma);
  SDL_SetRenderDrawColor(r, dr, dg, db, da);
  SDL_DestroyTexture(target);
  if (!ok) {
    SDL_FreeSurface(out);
    return nullptr;
  }
  return out;
}

std::shared_ptr<Texture> FilteredTextures::Get(const std::shared_ptr<Texture>& source,
                                               const PixelFilter& filter) {
  if (!source || source->isWhite() || !source->sdl()) return source;
  PixelFilter q = filter.Quantised();
  if (q.kind == PixelFilter::Kind::None) return source;
  std::uint64_t key = q.key();
  Cache& cache = TheCache();
  // Drop variants of textures that are gone (or whose renderer went).
  cache.variants.remove_if(
      [](const Variant& v) { return v.source.expired() || !v.texture || !v.texture->sdl(); });
  for (auto it = cache.variants.begin(); it != cache.variants.end(); ++it) {
    if (it->sourceAddress == source.get() && it->key == key && it->source.lock() == source) {
      // Relinks the entry at the front without copying it, so `it` stays valid for the return and
      // the list stays in order of use.
      cache.variants.splice(cache.variants.begin(), cache.variants, it);
      return it->texture;
    }
  }
  SDL_Surface* pixels = ReadPixels(*source);
  if (!pixels) return source;
  SDL_Surface* filtered = q.Apply(pixels);
  SDL_FreeSurface(pixels);
  if (!filtered) return source;
  auto texture = Texture::FromSurface(filtered, source->name() + "#filtered");
  SDL_FreeSurface(filtered);
  if (!texture) return source;
  cache.variants.push_front({source, source.get(), key, texture});
  // The newest entry is at the front, so a 49th variant pushes out the one unused for longest.
  // Only the cache's reference goes: a copy still held elsewhere lives on.
  while (cache.variants.size() > kMaxVariants)
    cache.variants.pop_back();
  return texture;
}

SpritePtr FilteredTextures::Get(const SpritePtr& sprite, const PixelFilter& filter) {
  if (!sprite || !sprite->texture) return sprite;
  std::shared_ptr<Texture> texture = Get(sprite->texture, filter);
  // The same texture back means the filter changes nothing or the copy failed, so the original
  // sprite serves.
  if (texture == sprite->texture) return sprite;
  Cache& cache = TheCache();
  std::erase_if(cache.sprites, [](const auto& e) {
    return e.second.source.expired() || e.second.texture.expired();
  });
  auto k = std::make_pair(sprite.get(), filter.key());
  auto it = cache.sprites.find(k);
  // An address can be reused and a variant can be evicted and rebuilt, so both the source and the
  // filtered texture must still match; otherwise the entry is replaced below.
  if (it != cache.sprites.end() && it->second.source.lock() == sprite &&
      it->second.texture.lock() == texture) {
    return it->second.sprite;
  }
  auto copy = std::make_shared<Sprite>(*sprite);
  copy->texture = texture;
  cache.sprites[k] = {sprite, texture, copy};
  return copy;
}

std::size_t FilteredTextures::size() {
  return TheCache().variants.size();
}

void FilteredTextures::Clear() {
  TheCache().variants.clear();
  TheCache().sprites.clear();
}

}  // namespace engine
