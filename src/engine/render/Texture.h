#pragma once

#include <memory>
#include <string>

struct SDL_Texture;
struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

struct OpaqueRuns;

// A picture on the renderer. Shared: sprites, images and the text cache hold
// it by std::shared_ptr. Textures die with the App's renderer: after it is
// gone sdl() is nullptr and nothing is drawn with them.
class Texture {
 public:
  // A PNG or JPEG file, decoded by SDL2_image; files already loaded are
  // shared. nullptr when the file cannot be read or no renderer is up.
  static std::shared_ptr<Texture> Load(const std::string& path);
  // A copy of `surface` (which stays the caller's). nullptr on failure.
  static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name = {});
  // The plain white 4x4 texture that untextured graphics draw with.
  static const std::shared_ptr<Texture>& White();

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  SDL_Texture* sdl() const { return texture_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Texels beyond width() and height() that the SDL texture holds (copies of
  // the last column and row; see the software renderer in DrawList).
  int margin() const { return margin_; }
  const std::string& name() const { return name_; }
  // On the software renderer, the texels the SDL texture holds (margin
  // included), for the draw list's own drawing; nullptr elsewhere.
  const SDL_Surface* pixels() const { return texture_ ? pixels_ : nullptr; }
  // Where the rows of pixels() are opaque, found on first use; nullptr
  // without pixels().
  const OpaqueRuns* opaqueRuns() const;
  bool isWhite() const { return white_; }

 private:
  Texture() = default;
  friend struct TextureAccess;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int margin_ = 0;
  SDL_Surface* pixels_ = nullptr;
  mutable std::unique_ptr<OpaqueRuns> opaque_;
  bool white_ = false;
  std::string name_;
};

namespace detail {
// Frame-loop side: the renderer textures are made on (nullptr when none) and
// the release of every texture before that renderer goes.
void SetTextureRenderer(SDL_Renderer* renderer);
void ReleaseAllTextures();
}  // namespace detail

}  // namespace engine
