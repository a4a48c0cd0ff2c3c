#pragma once

#include <string>

#include "ui/Layout.h"

namespace engine {
class Dropdown;
class Node;
}  // namespace engine

namespace OutGameChecker {

// The checker popups' common parts: a tall panel with its title, a scrolled
// grid of entries whose cells are `cell` large, and a close button.
engine::Node& CheckerGrid(engine::Node& root, const ui::Rect& rect, engine::Vector2 cell);
// Destroys every child of `content` at once, so that the rebuilt entries
// take their names ("item0", ...) in the same frame.
void ClearChildren(engine::Node& content);
// The dropdown of groups with previous / next buttons at its sides.
engine::Dropdown& CheckerGroupChoice(engine::Node& root, float y);

}  // namespace OutGameChecker
