#pragma once

#include <string>
#include <string_view>

#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Node.h"
#include "ui/Layout.h"

// The popups' plain drawing until their art loads, in the layout words: a
// coloured panel, dark texts and captioned buttons.
namespace popupui {

inline constexpr engine::Color kPanel = engine::Color::FromRGBA8(0xFF, 0xF6, 0xE9);
inline constexpr engine::Color kInk = engine::Color::FromRGBA8(0x53, 0x37, 0x00);
inline constexpr engine::Color kButton = engine::Color::FromRGBA8(0xF2, 0x9E, 0xC4);
inline constexpr engine::Color kButtonQuiet = engine::Color::FromRGBA8(0xB8, 0xAE, 0xC8);

// Makes `root` a centred panel of `size` in the panel colour.
void Panel(engine::Node& root, engine::Vector2 size, engine::Color color = kPanel);
// A text of ours (rich text) in the ink colour.
engine::Text& Text(engine::Node& parent, std::string name, const ui::Rect& rect, float fontSize,
                   std::string_view text = {});
// ui::CaptionButton in the popups' colour, its caption in a child "Text".
engine::Button& CaptionButton(engine::Node& parent, std::string name, const ui::Rect& rect,
                              std::string_view caption, engine::Color color = kButton);

}  // namespace popupui
