#pragma once

#include <cstddef>
#include <memory>

#include "engine/fx/PixelFilter.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

struct SDL_Surface;

namespace engine {

// Filtered copies of textures, made on the CPU the first time a quantised
// filter is asked for and kept for later frames (at most kMaxVariants, the
// least recently used going first). The source's pixels are read back from
// the renderer once per texture.
class FilteredTextures {
 public:
  static constexpr std::size_t kMaxVariants = 48;

  // `source` filtered; the source itself for a filter that changes nothing
  // or when the copy cannot be made.
  static std::shared_ptr<Texture> Get(const std::shared_ptr<Texture>& source,
                                      const PixelFilter& filter);
  // The same part of the filtered texture (rect, pivot, border kept).
  static SpritePtr Get(const SpritePtr& sprite, const PixelFilter& filter);

  static std::size_t size();
  static void Clear();

  // A copy of the texture's pixels in RGBA32 (the caller frees it), or
  // nullptr when the renderer cannot read it back.
  static SDL_Surface* ReadPixels(const Texture& texture);
};

}  // namespace engine
