/*
 * Puts an SDL renderer over either a memory surface or a window and owns what it made until
 * destruction. When creation fails, the error is logged and nullptr returned, the half-built
 * object being released by its destructor. A frame runs from Clear through drawing on sdl() to
 * Present. The output size is asked of SDL on each call, so layout and pointer conversion follow a
 * resize.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/scene/Log.h"

namespace engine {

std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height) {
  std::unique_ptr<Renderer> r(new Renderer());
  r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!r->surface_) {
    Log::Error(std::string("engine: no surface: ") + SDL_GetError());
    return nullptr;
  }
  r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
  if (!r->renderer_) {
    Log::Error(std::string("engine: no software renderer: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
  return r;
}

std::unique_ptr<Renderer> Renderer::CreateWindowed(const std::string& title, int width,
                                                   int height) {
  // Portrait at the asked size (9:16 at the design size by default), shrunk
  // to fit the usable display area.
  int w = width > 0 ? width : kDesignWidth;
  int h = height > 0 ? height : kDesignHeight;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
    // A tenth of the usable height is left free. With 1000 usable, maxH is 900 and 640 x 1136
    // becomes 507 x 900; w must be scaled before h is overwritten.
    int maxH = usable.h * 9 / 10;
    if (h > maxH) {
      w = w * maxH / h;
      h = maxH;
    }
  }
  std::unique_ptr<Renderer> r(new Renderer());
  r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!r->window_) {
    Log::Error(std::string("engine: no window: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetWindowMinimumSize(r->window_, kDesignWidth / 4, kDesignHeight / 4);
  r->renderer_ =
      SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // Without an accelerated renderer the window still works through SDL's software one, then
  // without asking for vsync.
  if (!r->renderer_) {
    r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!r->renderer_) {
    Log::Error(std::string("engine: no renderer: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
  return r;
}

Renderer::~Renderer() {
  // The renderer goes first, since it draws into the surface or window freed after it. Members
  // still null after a failed creation are skipped.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
}

int Renderer::width() const {
  int w = 0;
  int h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int Renderer::height() const {
  int w = 0;
  int h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

Renderer::Fit Renderer::DesignFit() const {
  float w = static_cast<float>(width());
  float h = static_cast<float>(height());
  Fit fit;
  // The smaller ratio keeps the whole frame visible: a 1280 x 1136 output gives min(2, 1) = 1, so
  // x is 320 and y is 0.
  fit.scale = std::min(w / kDesignWidth, h / kDesignHeight);
  fit.x = (w - kDesignWidth * fit.scale) / 2;
  fit.y = (h - kDesignHeight * fit.scale) / 2;
  return fit;
}

void Renderer::WindowToPixels(float& x, float& y) const {
  // On high-DPI displays the output has more pixels than the window has units: 1280 pixels over
  // 640 units turn x = 100 into 200.
  if (!window_) return;
  int ww = 0;
  int wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (ww <= 0 || wh <= 0) return;
  x *= static_cast<float>(width()) / ww;
  y *= static_cast<float>(height()) / wh;
}

void Renderer::Clear(Color c) {
  // A texture left as render target would be cleared instead of the output.
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, Color::To8(c.r), Color::To8(c.g), Color::To8(c.b),
                         Color::To8(c.a));
  SDL_RenderClear(renderer_);
}

void Renderer::Present() {
  SDL_RenderPresent(renderer_);
}

bool Renderer::Screenshot(const std::string& path) const {
  int w = width();
  int h = height();
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!shot) return false;
  // The PNG is written only if the read succeeded; the surface is freed either way.
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                 shot->pitch) == 0 &&
            IMG_SavePNG(shot, path.c_str()) == 0;
  if (!ok) Log::Error("engine: screenshot " + path + " failed: " + SDL_GetError());
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace engine
