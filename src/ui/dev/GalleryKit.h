#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "ui/Rect.h"

namespace engine {
class Node;
}

// Helpers shared by the widget gallery pages: pictures drawn in code (so the
// pages need no assets), the page frame and its grid of places.
namespace ui::dev::kit {

inline const engine::Color kBack = engine::Color::FromRGBA8(0x1A, 0x15, 0x26);
inline const engine::Color kDark = engine::Color::FromRGBA8(0x2B, 0x22, 0x3D);
inline const engine::Color kMauve = engine::Color::FromRGBA8(0x44, 0x3A, 0x5E);
inline const engine::Color kPink = engine::Color::FromRGBA8(0xF2, 0x9E, 0xC4);
inline const engine::Color kGreen = engine::Color::FromRGBA8(0x6A, 0xE0, 0x9A);
inline const engine::Color kYellow = engine::Color::FromRGBA8(0xFB, 0xFF, 0x8E);

// A w x h picture whose pixel (x, y from the top left) is px(x, y).
engine::SpritePtr Picture(const std::string& name, int w, int h,
                          const std::function<engine::Color(int, int)>& px);
// A soft round spot (particles, tap marks).
engine::SpritePtr Spot(int size, engine::Color color);
// A striped, coloured picture for the effect images.
engine::SpritePtr Stripes(const std::string& name, engine::Color a, engine::Color b);

// Glyphs of the number widgets, 24x36 each in one texture: seven-segment
// digits 0..9, then these.
enum Glyph { kComma = 10, kDot, kPlus, kMinus, kTimes, kUnit, kNil, kGlyphCount };
std::vector<engine::SpritePtr> DigitGlyphs();

// A canvas at the design size with a page inside the safe area (pulled in
// by a RectOffseter on every edge) and `title` at its top. Returns the page.
engine::Node& Page(const std::string& title);

// Places from the page's top left, y down.
ui::Rect At(float x, float y, float w, float h);

}  // namespace ui::dev::kit
