#pragma once

#include <string>

#include "engine/canvas/Selectable.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"

// The plain drawing of the popups until their art loads: a coloured panel,
// texts and buttons as engine Images and Texts, placed by centre and size in
// canvas units (y up) relative to the parent's centre.
namespace popupui {

inline const engine::Color kPanel = engine::Color::FromRGBA8(0xFF, 0xF6, 0xE9);
inline const engine::Color kInk = engine::Color::FromRGBA8(0x53, 0x37, 0x00);
inline const engine::Color kButton = engine::Color::FromRGBA8(0xF2, 0x9E, 0xC4);
inline const engine::Color kButtonQuiet = engine::Color::FromRGBA8(0xB8, 0xAE, 0xC8);

// Makes `root` a centred panel of `size` with the panel colour.
void Panel(engine::Node& root, engine::Vector2 size, engine::Color color = kPanel);
// A child node placed by centre and size.
engine::Node& Place(engine::Node& parent, std::string name, engine::Vector2 center,
                    engine::Vector2 size);
// A child that covers its parent.
engine::Node& Stretch(engine::Node& parent, std::string name);
// A text; rich text unless `plain`.
engine::Text& Label(engine::Node& parent, std::string name, engine::Vector2 center,
                    engine::Vector2 size, float fontSize, std::string text,
                    engine::Color color = kInk);
// A button with its caption in a child "Text".
engine::Button& Button(engine::Node& parent, std::string name, engine::Vector2 center,
                       engine::Vector2 size, std::string caption, engine::Color color = kButton);

}  // namespace popupui
