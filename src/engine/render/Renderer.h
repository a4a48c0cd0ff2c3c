#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace engine {

// Where frames are drawn. Two backends share every drawing call made through
// sdl(): the window (accelerated when possible, vsync, resizable, portrait)
// and headless (SDL's software renderer into a surface; used by every test).
class Renderer {
 public:
  // The 9:16 design frame the screens are laid out in.
  static constexpr int kDesignWidth = 640;
  static constexpr int kDesignHeight = 1136;

  // A software renderer into a width x height surface. SDL's video
  // subsystem must be up (App does this).
  static std::unique_ptr<Renderer> CreateHeadless(int width = kDesignWidth,
                                                  int height = kDesignHeight);
  // A portrait window of width x height (the design size when 0), shrunk to
  // fit the display. nullptr when no window can be made.
  static std::unique_ptr<Renderer> CreateWindowed(const std::string& title, int width = 0,
                                                  int height = 0);

  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  SDL_Renderer* sdl() const { return renderer_; }
  SDL_Window* window() const { return window_; }  // nullptr when headless
  // The surface the headless renderer draws into (nullptr in the window).
  SDL_Surface* surface() const { return surface_; }
  bool headless() const { return window_ == nullptr; }

  // Output size in pixels (follows window resizes).
  int width() const;
  int height() const;

  // The design frame fitted into the output, centred, aspect kept: scale
  // (output pixels per design unit) and the frame's top-left corner.
  struct Fit {
    float scale = 1;
    float x = 0;
    float y = 0;
  };
  Fit DesignFit() const;
  // A pointer position in window coordinates (SDL mouse and touch events) in
  // output pixels; the same values when headless.
  void WindowToPixels(float& x, float& y) const;

  void Clear(Color color);
  void Present();
  // Writes what was drawn last (before Present in the window) to a PNG file.
  bool Screenshot(const std::string& path) const;

 private:
  Renderer() = default;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine
