/*
 * Makes SDL textures from picture files and surfaces, and shares one texture per path for as long
 * as somebody holds it. A registry lists the live objects so that ReleaseAllTextures can destroy
 * their SDL handles while the objects themselves live on. SetTextureRenderer has to come first:
 * without a renderer, no texture is made.
 */
#include "engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <map>
#include <set>

namespace engine {
namespace {

struct Registry {
  SDL_Renderer* renderer = nullptr;
  std::set<Texture*> live;
  // Weak, so the cache does not keep pictures loaded; an expired entry is loaded again and
  // overwritten by Load.
  std::map<std::string, std::weak_ptr<Texture>> files;
  std::shared_ptr<Texture> white;
};

Registry& Reg() {
  static Registry r;
  return r;
}

}  // namespace

struct TextureAccess {
  // The surface stays the caller's to free; its pixels are copied into the new texture.
  static std::shared_ptr<Texture> Make(SDL_Surface* surface, std::string name) {
    Registry& reg = Reg();
    if (!reg.renderer || !surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(reg.renderer, surface);
    if (!t) {
      std::fprintf(stderr, "engine: texture %s: %s\n", name.c_str(), SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    std::shared_ptr<Texture> tex(new Texture());
    tex->texture_ = t;
    tex->width_ = surface->w;
    tex->height_ = surface->h;
    tex->name_ = std::move(name);
    reg.live.insert(tex.get());
    return tex;
  }
  static void Drop(Texture& t) {
    if (t.texture_) SDL_DestroyTexture(t.texture_);
    t.texture_ = nullptr;
  }
  static void SetWhite(Texture& t) { t.white_ = true; }
};

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
  Registry& reg = Reg();
  if (auto it = reg.files.find(path); it != reg.files.end()) {
    if (auto t = it->second.lock()) return t;
  }
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) {
    std::fprintf(stderr, "engine: cannot read picture %s: %s\n", path.c_str(), IMG_GetError());
    return nullptr;
  }
  auto t = TextureAccess::Make(s, path);
  SDL_FreeSurface(s);
  if (t) reg.files[path] = t;
  return t;
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name) {
  return TextureAccess::Make(surface, std::move(name));
}

const std::shared_ptr<Texture>& Texture::White() {
  Registry& reg = Reg();
  // Created on first use. If that fails, the next call tries again, and the caller gets an empty
  // pointer meanwhile.
  if (!reg.white && reg.renderer) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) {
      SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
      reg.white = TextureAccess::Make(s, "white");
      if (reg.white) TextureAccess::SetWhite(*reg.white);
      SDL_FreeSurface(s);
    }
  }
  return reg.white;
}

Texture::~Texture() {
  Reg().live.erase(this);
  TextureAccess::Drop(*this);
}

namespace detail {

void SetTextureRenderer(SDL_Renderer* renderer) {
  Reg().renderer = renderer;
}

void ReleaseAllTextures() {
  Registry& reg = Reg();
  // Goes before the loop: if this was the last owner, the destructor erases the texture from live,
  // which must not happen during the iteration. The renderer must still exist here, because SDL
  // frees a renderer's textures along with it.
  reg.white.reset();
  for (Texture* t : reg.live)
    TextureAccess::Drop(*t);
  reg.files.clear();
  reg.renderer = nullptr;
}

}  // namespace detail
}  // namespace engine
