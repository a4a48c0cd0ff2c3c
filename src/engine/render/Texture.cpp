#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "engine/render/SoftwareRaster.h"
#include "engine/scene/Log.h"

namespace engine {
namespace {

struct Registry {
  SDL_Renderer* renderer = nullptr;
  bool software = false;
  std::set<Texture*> live;
  std::map<std::string, std::weak_ptr<Texture>> files;
  std::shared_ptr<Texture> white;
};

Registry& Reg() {
  static Registry r;
  return r;
}

// Large pictures are read by the draw list's triangle walks across many
// rows at once (turned cards): their texels go in huge pages where the
// system has them, so that the walks do not run out of address
// translations. Such surfaces hold memory of their own (freed by
// FreePadded).
constexpr std::size_t kHugePage = std::size_t{2} << 20;

SDL_Surface* NewPadded(int w, int h, Uint32 format) {
#if defined(__linux__)
  std::size_t pitch = static_cast<std::size_t>(w) * 4;
  std::size_t bytes = pitch * static_cast<std::size_t>(h);
  if (bytes >= kHugePage && pitch <= 0x7fffffff) {
    std::size_t size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* memory = std::aligned_alloc(kHugePage, size);
    if (memory) {
      madvise(memory, size, MADV_HUGEPAGE);
      SDL_Surface* s =
          SDL_CreateRGBSurfaceWithFormatFrom(memory, w, h, 32, static_cast<int>(pitch), format);
      if (s) return s;
      std::free(memory);
    }
  }
#endif
  return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
}

void FreePadded(SDL_Surface* s) {
  if (!s) return;
  void* own = (s->flags & SDL_PREALLOC) ? s->pixels : nullptr;
  SDL_FreeSurface(s);
  std::free(own);
}

// The software renderer's triangle filler stops one texel short of the
// largest texel coordinate of each triangle. On that renderer textures get one
// more column and row, copies of the last ones, so that the draw list can
// point a triangle's far corner one texel further (see DrawList) and every
// texel still shows; width() and height() stay the picture's own.
SDL_Surface* WithMargin(SDL_Surface* surface) {
  // Four-byte pictures keep their format (the text's among them), so that
  // they blend exactly as before; others become RGBA.
  bool direct =
      surface->format->BytesPerPixel == 4 && !SDL_ISPIXELFORMAT_INDEXED(surface->format->format);
  SDL_Surface* src =
      direct ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!src) return nullptr;
  int w = src->w;
  int h = src->h;
  SDL_Surface* out = NewPadded(w + 1, h + 1, src->format->format);
  if (out) {
    SDL_LockSurface(src);
    SDL_LockSurface(out);
    for (int y = 0; y <= h; ++y) {
      const auto* from = static_cast<const Uint8*>(src->pixels) + std::min(y, h - 1) * src->pitch;
      auto* to = static_cast<Uint8*>(out->pixels) + y * out->pitch;
      std::memcpy(to, from, static_cast<std::size_t>(w) * 4);
      std::memcpy(to + w * 4, from + (w - 1) * 4, 4);
    }
    SDL_UnlockSurface(out);
    SDL_UnlockSurface(src);
  }
  if (src != surface) SDL_FreeSurface(src);
  return out;
}

}  // namespace

struct TextureAccess {
  static std::shared_ptr<Texture> Make(SDL_Surface* surface, std::string name) {
    Registry& reg = Reg();
    if (!reg.renderer || !surface || surface->w <= 0 || surface->h <= 0) return nullptr;
    SDL_Surface* padded = reg.software ? WithMargin(surface) : nullptr;
    if (reg.software && !padded) {
      Log::Error("engine: texture " + name + ": " + SDL_GetError());
      return nullptr;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(reg.renderer, padded ? padded : surface);
    if (!t) {
      if (padded) FreePadded(padded);
      Log::Error("engine: texture " + name + ": " + SDL_GetError());
      return nullptr;
    }
    // The software renderer keeps the texels as they are given; the copy
    // here lets the draw list read them (when the formats agree).
    Uint32 format = 0;
    if (padded && (SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr) != 0 ||
                   format != padded->format->format)) {
      FreePadded(padded);
      padded = nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    std::shared_ptr<Texture> tex(new Texture());
    tex->texture_ = t;
    tex->width_ = surface->w;
    tex->height_ = surface->h;
    tex->margin_ = reg.software ? 1 : 0;
    tex->pixels_ = padded;
    tex->name_ = std::move(name);
    reg.live.insert(tex.get());
    return tex;
  }
  static void Drop(Texture& t) {
    if (t.texture_) SDL_DestroyTexture(t.texture_);
    t.texture_ = nullptr;
    if (t.pixels_) FreePadded(t.pixels_);
    t.pixels_ = nullptr;
    t.opaque_.reset();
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
    Log::Error("engine: cannot read picture " + path + ": " + IMG_GetError());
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

const OpaqueRuns* Texture::opaqueRuns() const {
  if (!pixels()) return nullptr;
  if (!opaque_) {
    opaque_ = std::make_unique<OpaqueRuns>();
    SoftwareRaster::FindOpaqueRuns(pixels_, *opaque_);
  }
  return opaque_.get();
}

Texture::~Texture() {
  Reg().live.erase(this);
  TextureAccess::Drop(*this);
}

namespace detail {

void SetTextureRenderer(SDL_Renderer* renderer) {
  Registry& reg = Reg();
  reg.renderer = renderer;
  SDL_RendererInfo info;
  reg.software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
                 (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void ReleaseAllTextures() {
  Registry& reg = Reg();
  reg.white.reset();
  for (Texture* t : reg.live)
    TextureAccess::Drop(*t);
  reg.files.clear();
  reg.renderer = nullptr;
}

}  // namespace detail
}  // namespace engine
