#pragma once

#include <string>
#include <string_view>

#include "ui/Rect.h"

namespace engine {
class Node;
class InputField;
class Toggle;
class Dropdown;
}  // namespace engine

// The app frame's plain form widgets, drawn in the popups' colours until
// their art loads. What a player types is shown as typed, never as rich text.
namespace appui {

// A text field under `parent` named `name` (its children "Text" and
// "Placeholder"); `password` masks what is typed.
engine::InputField& Input(engine::Node& parent, std::string name, const ui::Rect& rect,
                          std::string_view placeholder, bool password = false);
// A check box named `name` with its mark "Checkmark" and an optional caption.
engine::Toggle& Check(engine::Node& parent, std::string name, const ui::Rect& rect,
                      std::string_view caption = {});
// A dropdown named `name` with its caption "Label".
engine::Dropdown& Choice(engine::Node& parent, std::string name, const ui::Rect& rect);

}  // namespace appui
