/*
 * Loads each shot, scales it to a common width and lays the results out on one dark sheet saved as
 * PNG. Scaling comes first because the sheet's size depends on how many pictures loaded and on the
 * tallest of them. A shot that fails at a loading or scaling step is skipped, and the rest close
 * up the gap.
 */
#include "engine/dev/ContactSheet.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <memory>

#include "engine/text/Font.h"

namespace engine::dev {
namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

constexpr int kGap = 8;
constexpr int kCaption = 22;

}  // namespace

bool ContactSheet::Write(const std::vector<Shot>& shots, const std::string& out) const {
  struct Cell {
    Surface picture;
    std::string caption;
  };
  std::vector<Cell> cells;
  int cellHeight = 0;
  for (const Shot& shot : shots) {
    Surface loaded(IMG_Load(shot.file.c_str()));
    if (!loaded || loaded->w <= 0) continue;
    Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) continue;
    // Keeps the proportions: 1920x1080 at width 180 becomes 101 high. A very wide picture still
    // gets one row.
    const int h = std::max(1, rgba->h * cellWidth / rgba->w);
    Surface scaled(SDL_CreateRGBSurfaceWithFormat(0, cellWidth, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!scaled) continue;
    // Copies the pixels with their alpha instead of blending them onto the empty surface.
    SDL_SetSurfaceBlendMode(rgba.get(), SDL_BLENDMODE_NONE);
    SDL_Rect to{0, 0, cellWidth, h};
    if (SDL_BlitScaled(rgba.get(), nullptr, scaled.get(), &to) != 0) continue;
    cellHeight = std::max(cellHeight, h);
    cells.push_back({std::move(scaled), shot.caption});
  }
  if (cells.empty()) return false;
  const int cols = std::clamp(columns, 1, static_cast<int>(cells.size()));
  // Rounds up: 7 pictures in 6 columns need 2 rows.
  const int rows = (static_cast<int>(cells.size()) + cols - 1) / cols;
  const int w = kGap + cols * (cellWidth + kGap);
  const int h = kGap + rows * (cellHeight + kCaption + kGap);
  Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!sheet) return false;
  SDL_FillRect(sheet.get(), nullptr, SDL_MapRGBA(sheet->format, 40, 40, 48, 255));
  std::shared_ptr<Font> font = Font::Default();
  TTF_Font* face = font ? font->At(14, false) : nullptr;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int x = kGap + static_cast<int>(i % cols) * (cellWidth + kGap);
    const int y = kGap + static_cast<int>(i / cols) * (cellHeight + kCaption + kGap);
    SDL_Rect at{x, y, cellWidth, cells[i].picture->h};
    SDL_BlitSurface(cells[i].picture.get(), nullptr, sheet.get(), &at);
    // Without a font the pictures are still written, just uncaptioned.
    if (!face || cells[i].caption.empty()) continue;
    Surface text(
        TTF_RenderUTF8_Blended(face, cells[i].caption.c_str(), SDL_Color{240, 240, 240, 255}));
    if (!text) continue;
    // A caption wider than its cell is cut at the right, so it cannot run into the next column.
    SDL_Rect clip{0, 0, std::min(text->w, cellWidth), text->h};
    SDL_Rect place{x, y + cells[i].picture->h + 3, clip.w, clip.h};
    SDL_BlitSurface(text.get(), &clip, sheet.get(), &place);
  }
  return IMG_SavePNG(sheet.get(), out.c_str()) == 0;
}

}  // namespace engine::dev
