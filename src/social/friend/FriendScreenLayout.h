#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Template.h"
#include "ui/Rect.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

// The drawing the friend screens share: their panel with a heading, the
// close ("×", top right) and back ("戻る") buttons, and a scrolled list of
// rows.
namespace friendui {

// The panel of a friend screen with its heading "txtTitle", "btnClose" and
// "btnReturn" bound to the handlers.
engine::Text& Frame(engine::Node& root, std::string_view heading, std::function<void()> onClose,
                    std::function<void()> onReturn);
// A masked, scrolled list at `rect` named `name`; returns its content, the
// rows' parent (rows stacked top down).
engine::Node& List(engine::Node& root, std::string name, const ui::Rect& rect);
// A note (empty list, no hit) at `rect`, hidden.
engine::Node& Note(engine::Node& root, std::string name, const ui::Rect& rect,
                   std::string_view text);

// Destroys every row under `parent` at once, so rows built again in the
// same frame take their names.
void ClearRows(engine::Node& parent);

// A row template named ItemName(index) ("item0", "item1", ...), so that
// rows of one list have paths of their own.
template <class T>
engine::Template<T> Named(engine::Template<T> tmpl, int index);

}  // namespace friendui

std::string FriendItemName(int index);

template <class T>
engine::Template<T> friendui::Named(engine::Template<T> tmpl, int index) {
  tmpl.name = FriendItemName(index);
  return tmpl;
}
