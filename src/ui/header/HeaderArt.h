#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"

// The built-in pictures of the header, footer, member panel and copy
// buttons, by their path under "ui/" of the built-in resources. A missing
// picture is none, which the layout words draw as a plain rectangle.
namespace headerart {

engine::SpritePtr Load(std::string_view path);

// The white digit glyphs 0..9 for the number widgets (none where missing).
std::vector<engine::SpritePtr> Digits();

// The five tab names in the footer's order: home, collection, gacha, shop,
// exchange.
std::string_view TabName(int tab);

}  // namespace headerart
