/*
 * Draws the widget galleries' sample pictures in code and sets up the page they stand on. Picture
 * turns a colour function into a sprite, and Spot, Stripes and DigitGlyphs build on it, the last
 * by asking Lit which pixels of a glyph are on. Page makes the canvas and a titled page, on which
 * At places things.
 */
#include "ui/dev/GalleryKit.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/app/App.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "ui/Layout.h"
#include "ui/layout/RectOffseter.h"

namespace ui::dev::kit {

using engine::Color;

// Returns null when SDL can't make the surface, a case callers must test before they use the
// sprite's members, as DigitGlyphs does.
engine::SpritePtr Picture(const std::string& name, int w, int h,
                          const std::function<Color(int, int)>& px) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  auto* p = static_cast<Uint8*>(s->pixels);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Color c = px(x, y);
      Uint8* q = p + y * s->pitch + x * 4;
      q[0] = Color::To8(c.r);
      q[1] = Color::To8(c.g);
      q[2] = Color::To8(c.b);
      q[3] = Color::To8(c.a);
    }
  }
  auto tex = engine::Texture::FromSurface(s, name);
  SDL_FreeSurface(s);
  return engine::Sprite::Create(tex, name);
}

engine::SpritePtr Spot(int size, Color color) {
  return Picture("spot", size, size, [=](int x, int y) {
    float r = size / 2.0f;
    // Distance from the centre to the middle of the pixel, as a share of the radius. At size 64,
    // pixel (32, 32) gives about 0.02, nearly full alpha; corners go past 1, which the clamp below
    // turns into zero alpha.
    float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
    return color.WithAlpha(color.a * std::clamp(1 - d, 0.0f, 1.0f));
  });
}

engine::SpritePtr Stripes(const std::string& name, Color a, Color b) {
  return Picture(name, 64, 64, [=](int x, int y) {
    // Diagonal bands 8 pixels wide: x + y from 0 to 7 takes a, 8 to 15 takes b.
    float t = ((x + y) / 8) % 2 ? 1.0f : 0.0f;
    float shade = 0.6f + 0.4f * y / 63.0f;
    Color c = Color::Lerp(a, b, t);
    return Color(c.r * shade, c.g * shade, c.b * shade, 1);
  });
}

namespace {

// Segments a..g of each digit, as bits 0..6.
constexpr int kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Both ends are inclusive, so a bar from 3 to 6 is 4 pixels thick.
bool InBar(int x, int y, int x0, int y0, int x1, int y1) {
  return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

// Whether pixel (x, y) of a 24x36 cell is lit for glyph g.
bool Lit(int g, int x, int y) {
  if (g < 10) {
    // Bit i of the mask lights seg[i], so the bars must stay in a to g order. Digit 1 is 0x06,
    // bits 1 and 2: the two bars on the right.
    int m = kSegments[g];
    const bool seg[7] = {InBar(x, y, 6, 3, 17, 6),    InBar(x, y, 17, 5, 20, 17),
                         InBar(x, y, 17, 19, 20, 31), InBar(x, y, 6, 30, 17, 33),
                         InBar(x, y, 3, 19, 6, 31),   InBar(x, y, 3, 5, 6, 17),
                         InBar(x, y, 6, 16, 17, 19)};
    for (int i = 0; i < 7; ++i)
      if ((m >> i & 1) && seg[i]) return true;
    return false;
  }
  switch (g) {
    case kComma:
      return InBar(x, y, 9, 28, 13, 32) || InBar(x, y, 8, 32, 10, 35);
    case kDot:
      return InBar(x, y, 9, 28, 14, 33);
    case kPlus:
      return InBar(x, y, 4, 16, 19, 19) || InBar(x, y, 10, 10, 13, 25);
    case kMinus:
    case kNil:
      return InBar(x, y, 4, 16, 19, 19);
    case kTimes:
      // Two diagonals through (12, 18), cut off 6 pixels from the centre.
      return (std::abs((x - 12) - (y - 18)) < 2 || std::abs((x - 12) + (y - 18)) < 2) &&
             std::abs(x - 12) < 7 && std::abs(y - 18) < 7;
    case kUnit:  // a small "pt" bar pair
      return InBar(x, y, 4, 22, 8, 32) || InBar(x, y, 4, 22, 12, 25) ||
             InBar(x, y, 15, 18, 18, 32) || InBar(x, y, 13, 22, 20, 24);
  }
  return false;
}

}  // namespace

std::vector<engine::SpritePtr> DigitGlyphs() {
  const int w = 24, h = 36;
  // Glyphs stand side by side in one texture: x = 50 is column 2 of glyph 2.
  auto sheet = Picture("digits", w * kGlyphCount, h, [](int x, int y) {
    return Lit(x / w, x % w, y) ? Color::white() : Color::clear();
  });
  std::vector<engine::SpritePtr> out;
  // A failed sheet gives an empty list, so callers must check the size before indexing by glyph.
  if (!sheet) return out;
  for (int i = 0; i < kGlyphCount; ++i)
    out.push_back(
        engine::Sprite::Create(sheet->texture, engine::Rect{static_cast<float>(w * i), 0, w, h},
                               {0.5f, 0.5f}, {0, 0, 0, 0}, 100, "digit" + std::to_string(i)));
  return out;
}

// Each call creates another canvas root, so a scene's build needs just one call and hangs its
// widgets under the returned page.
engine::Node& Page(const std::string& title) {
  if (engine::App* app = engine::App::Current()) app->SetClearColor(kBack);
  engine::Node& root = engine::SceneManager::CreateRoot("Canvas");
  root.AddComponent<engine::Canvas>();
  root.AddComponent<engine::CanvasScaler>();
  engine::Node& page = ui::Stretch(root, "Page");
  auto& fit = page.AddComponent<RectOffseter>();
  fit.top = fit.bottom = fit.left = fit.right = true;
  auto& t = ui::Label(page, "Title", At(20, 12, 600, 56), 34, title);
  t.alignment = engine::TextAnchor::MiddleLeft;
  return page;
}

ui::Rect At(float x, float y, float w, float h) {
  // y is negated because the layout's own y grows upward.
  return {.pos = {x, -y}, .size = {w, h}, .anchor = ui::kTopLeft, .pivot = ui::kTopLeft};
}

}  // namespace ui::dev::kit
