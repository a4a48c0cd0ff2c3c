#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

// Per row of a source's texels, the longest run [from, to) of opaque ones
// (empty when none): copied there, they replace the pixels as they are.
struct OpaqueRuns {
  std::vector<std::int32_t> from;
  std::vector<std::int32_t> to;
};

// Our own drawing into the headless target (an ARGB8888 surface), for the
// shapes the draw list sends most: rectangles, textured and plain
// triangles, unscaled copies. Each routine gives the very pixels SDL's
// software renderer gives for the same call (the same rasterising rules,
// texel choice and blending arithmetic), only without its per-pixel
// generality; it returns false, having drawn nothing, for anything it does
// not reproduce, and the caller then draws through SDL. `clip` is in target
// pixels and lies within the target.
class SoftwareRaster {
 public:
  enum class Blend { Alpha, Additive };

  // True when `target` is a surface these routines draw into.
  static bool Supports(const SDL_Surface* target);
  // True when a texture's pixels in `source` can be read by them.
  static bool SupportsSource(const SDL_Surface* source);
  // The opaque runs of a source these routines read.
  static void FindOpaqueRuns(const SDL_Surface* source, OpaqueRuns& out);

  // SDL_RenderFillRect.
  static bool FillRect(SDL_Surface* target, const SDL_Rect& clip, const SDL_Rect& rect,
                       SDL_Color color, Blend blend);
  // SDL_RenderCopy, unflipped: `to` is where `from` (texels of `source`)
  // lands, scaled when the sizes differ; `to` must lie within the clip.
  // `opaque` (the source's, when known) lets opaque runs be copied as they
  // are.
  static bool Copy(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* source,
                   const SDL_Rect& from, const SDL_Rect& to, SDL_Color modulate, Blend blend,
                   const OpaqueRuns* opaque = nullptr);

  // One triangle of SDL_RenderGeometry, in the renderer's own integer form:
  // corners in doubled pixels (y down), texels in whole texels.
  struct Corner {
    int x = 0;
    int y = 0;
    int u = 0;
    int v = 0;
  };
  // Of one colour; false for a triangle that is not.
  static bool FillTriangle(SDL_Surface* target, const SDL_Rect& clip, const Corner corners[3],
                           SDL_Color color, Blend blend);
  static bool BlitTriangle(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* source,
                           Corner corners[3], SDL_Color color, Blend blend);
};

}  // namespace engine
