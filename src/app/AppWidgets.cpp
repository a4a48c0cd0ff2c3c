/*
 * Builds the form widgets from plain images and labels: a text field, a check box and a dropdown.
 * Each function creates the visible parts first, then adds the control component to the outer
 * image's node and points it at those parts. The returned reference is that component, so callers
 * can go on configuring it.
 */
#include "app/AppWidgets.h"

#include "engine/canvas/Dropdown.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"

namespace appui {

namespace {
constexpr engine::Color kField = engine::Color::FromRGBA8(0xFF, 0xFF, 0xFF);
}

engine::InputField& Input(engine::Node& parent, std::string name, const ui::Rect& rect,
                          std::string_view placeholder, bool password) {
  engine::Image& frame = ui::Image(parent, std::move(name), rect, nullptr, kField);
  // Typed text uses PlainLabel, unlike the hint, so that markup a player enters is not treated as
  // rich text.
  engine::Text& typed = ui::PlainLabel(frame.node(), "Text", ui::Fill(12), 24);
  typed.SetColor(popupui::kInk);
  typed.alignment = engine::TextAnchor::MiddleLeft;
  engine::Text& hint = ui::Label(frame.node(), "Placeholder", ui::Fill(12), 22, placeholder);
  hint.alignment = engine::TextAnchor::MiddleLeft;
  hint.SetColor(engine::Color(0.33f, 0.22f, 0.0f, 0.45f));
  auto& field = frame.node().AddComponent<engine::InputField>();
  field.textComponent = &typed;
  field.placeholder = &hint;
  if (password) field.contentType = engine::InputField::ContentType::Password;
  return field;
}

engine::Toggle& Check(engine::Node& parent, std::string name, const ui::Rect& rect,
                      std::string_view caption) {
  // The whole row, caption included, takes the tap.
  engine::Node& box =
      ui::Image(parent, std::move(name), rect, nullptr, engine::Color(1, 1, 1, 0.01f)).node();
  // The check square is as tall as the row. A 300 by 40 row gives a 40 by 40 square at x 20 and a
  // caption that starts at x 52 and is 248 wide.
  const float side = rect.size.y;
  engine::Image& back =
      ui::Image(box, "Background",
                {.pos = {side / 2, 0}, .size = {side, side}, .anchor = ui::kLeft}, nullptr, kField);
  auto& toggle = box.AddComponent<engine::Toggle>();
  // Only the mark is handed to the toggle; the square behind it remains an ordinary image.
  toggle.graphic = &ui::Image(back.node(), "Checkmark", ui::Fill(8), nullptr, popupui::kButton);
  // With no caption there is no Label child, so code that looks it up must allow for that.
  if (!caption.empty()) {
    engine::Text& label = ui::Label(box, "Label",
                                    {.pos = {side + 12, 0},
                                     .size = {rect.size.x - side - 12, side},
                                     .anchor = ui::kLeft,
                                     .pivot = ui::kLeft},
                                    22, caption);
    label.SetColor(popupui::kInk);
    label.alignment = engine::TextAnchor::MiddleLeft;
  }
  return toggle;
}

engine::Dropdown& Choice(engine::Node& parent, std::string name, const ui::Rect& rect) {
  engine::Image& frame = ui::Image(parent, std::move(name), rect, nullptr, kField);
  engine::Text& caption = ui::Label(frame.node(), "Label", ui::Fill(12), 22);
  caption.SetColor(popupui::kInk);
  caption.alignment = engine::TextAnchor::MiddleLeft;
  auto& dropdown = frame.node().AddComponent<engine::Dropdown>();
  // Only the caption is wired here; the dropdown is returned without any options added.
  dropdown.captionText = &caption;
  return dropdown;
}

}  // namespace appui
