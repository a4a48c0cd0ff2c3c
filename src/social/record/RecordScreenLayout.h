#pragma once

#include <string>
#include <string_view>

#include "engine/render/Sprite.h"
#include "ui/Rect.h"

namespace engine {
class Node;
class ScrollView;
class Toggle;
}  // namespace engine

// The drawing the record and history popups share: a masked list whose
// content stacks rows top down, the page tabs, and their built-in pictures
// ("record/...").
namespace recordui {

struct ScrollList {
  engine::ScrollView* scroll = nullptr;
  engine::Node* content = nullptr;
};
// A masked vertical scroll view named `name` at `rect`; its content stacks
// rows top down at their own heights.
ScrollList MakeScrollList(engine::Node& parent, std::string name, const ui::Rect& rect);

// Rows of `content` stacked top down at their own sizes, centred.
void Column(engine::Node& content);

// A page tab: a quiet plate, the popups' colour over it while on, its
// caption on top.
engine::Toggle& PageToggle(engine::Node& parent, std::string name, const ui::Rect& rect,
                           std::string_view caption);

// A built-in picture "record/<name>"; none when missing.
engine::SpritePtr Art(std::string_view name);

// Destroys every child of `node` at once.
void DestroyChildren(engine::Node& node);

}  // namespace recordui
