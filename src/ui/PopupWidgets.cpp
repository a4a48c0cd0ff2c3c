/*
 * Draws the popups' plain parts by passing the layout helpers the popup colours.
 */
#include "ui/PopupWidgets.h"

#include <utility>

#include "engine/canvas/Image.h"

namespace popupui {

void Panel(engine::Node& root, engine::Vector2 size, engine::Color color) {
  // Anchor and pivot keep their centre defaults, so a zero position centres the panel in its
  // parent.
  ui::Rect{.pos = {0, 0}, .size = size}.ApplyTo(root.rect());
  root.AddComponent<engine::Image>().SetColor(color);
}

engine::Text& Text(engine::Node& parent, std::string name, const ui::Rect& rect, float fontSize,
                   std::string_view text) {
  engine::Text& t = ui::Label(parent, std::move(name), rect, fontSize, text);
  // The ink colour is set after the label is made; callers can still recolour through the returned
  // reference.
  t.SetColor(kInk);
  return t;
}

engine::Button& CaptionButton(engine::Node& parent, std::string name, const ui::Rect& rect,
                              std::string_view caption, engine::Color color) {
  return ui::CaptionButton(parent, std::move(name), rect, caption, color);
}

}  // namespace popupui
