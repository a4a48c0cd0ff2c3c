/*
 * Builds the scroll list and page tabs of the record popups out of engine nodes, loads their
 * pictures and empties a node for a refill. MakeScrollList leaves the stacking rules to Column,
 * which can also be applied to a node of the caller's own. Nothing is kept here between calls:
 * what is built belongs to the node tree it is added to.
 */
#include "social/record/RecordScreenLayout.h"

#include <utility>
#include <vector>

#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Toggle.h"
#include "engine/scene/Node.h"
#include "services/BuiltinResources.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"

namespace recordui {

ScrollList MakeScrollList(engine::Node& parent, std::string name, const ui::Rect& rect) {
  ui::ScrollList list = ui::VerticalScrollView(parent, std::move(name), rect);
  // A faint back so the list reads as one area.
  list.frame.SetColor(engine::Color::FromRGBA8(0xF4, 0xE8, 0xD8));
  Column(list.content);
  // Plain pointers into the scene, so the result must not outlive the list's nodes.
  return {&list.scroll, &list.content};
}

void Column(engine::Node& content) {
  auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
  // With control and expansion off, each row keeps the size it was made with.
  column.childControlHeight = false;
  column.childControlWidth = false;
  column.childForceExpandHeight = false;
  column.childForceExpandWidth = false;
  column.childAlignment = engine::TextAnchor::UpperCenter;
  column.spacing = 6;
  column.padding.top = 6;
  column.padding.bottom = 6;
}

engine::Toggle& PageToggle(engine::Node& parent, std::string name, const ui::Rect& rect,
                           std::string_view caption) {
  engine::Image& off = ui::Image(parent, std::move(name), rect, nullptr, popupui::kButtonQuiet);
  engine::Node& tab = off.node();
  auto& toggle = tab.AddComponent<engine::Toggle>();
  // The coloured plate is a child of the quiet one and comes before the label, so it covers the
  // plate but not the caption.
  engine::Image& on = ui::Image(tab, "on", ui::Fill(), nullptr, popupui::kButton);
  ui::Label(tab, "Text", ui::Fill(), 26, caption);
  toggle.graphic = &on;
  toggle.targetGraphic = &off;
  return toggle;
}

engine::SpritePtr Art(std::string_view name) {
  return BuiltinResources::LoadSprite("record/" + std::string(name));
}

void DestroyChildren(engine::Node& node) {
  // At once, so rows made again in the same frame take their names.
  std::vector<engine::Node*> rows;
  // Children are gathered first, because destroying them while counting by index would shift the
  // rest and skip some.
  for (std::size_t i = 0; i < node.childCount(); ++i)
    rows.push_back(node.GetChild(i));
  for (engine::Node* row : rows)
    if (row) row->DestroyImmediate();
}

}  // namespace recordui
