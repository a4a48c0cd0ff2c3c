/*
 * Makes the child nodes that screen templates are composed of and hands back references to their
 * parts. Box is the base: it adds a child and applies the rect, and texts, pictures and scroll
 * views put their components on its node. Button builds on Image, and CaptionButton on Button and
 * Label. Row differs in that it sets up a node the caller already has.
 */
#include "ui/Layout.h"

#include <utility>

#include "engine/canvas/Canvas.h"

namespace ui {
namespace {

// The shared body of Label and PlainLabel, which differ only in `rich`.
engine::Text& MakeText(engine::Node& parent, std::string name, const Rect& rect, float fontSize,
                       std::string_view text, bool rich) {
  auto& t = Box(parent, std::move(name), rect).AddComponent<engine::Text>();
  t.text = std::string(text);
  t.fontSize = fontSize;
  t.alignment = engine::TextAnchor::MiddleCenter;
  t.supportRichText = rich;
  t.raycastTarget = false;
  return t;
}

}  // namespace

engine::Node& Box(engine::Node& parent, std::string name, const Rect& rect) {
  engine::Node& n = parent.AddChild(std::move(name));
  rect.ApplyTo(n.rect());
  return n;
}

engine::Node& Stretch(engine::Node& parent, std::string name, float inset) {
  return Box(parent, std::move(name), Fill(inset));
}

engine::Node& Stretch(engine::Node& parent, std::string name, const Insets& insets) {
  return Box(parent, std::move(name), Fill(insets));
}

engine::Text& Label(engine::Node& parent, std::string name, const Rect& rect, float fontSize,
                    std::string_view text) {
  return MakeText(parent, std::move(name), rect, fontSize, text, true);
}

engine::Text& PlainLabel(engine::Node& parent, std::string name, const Rect& rect, float fontSize,
                         std::string_view text) {
  return MakeText(parent, std::move(name), rect, fontSize, text, false);
}

engine::Image& Image(engine::Node& parent, std::string name, const Rect& rect,
                     engine::SpritePtr sprite, engine::Color color) {
  auto& img = Box(parent, std::move(name), rect).AddComponent<engine::Image>();
  // Must be read before `sprite` is moved away on the next line; a null sprite counts as having no
  // border.
  bool sliced = sprite && sprite->hasBorder();
  img.SetSprite(std::move(sprite));
  if (sliced) img.SetType(engine::Image::Type::Sliced);
  img.SetColor(color);
  return img;
}

engine::Button& Button(engine::Node& parent, std::string name, const Rect& rect,
                       engine::SpritePtr sprite) {
  engine::Image& img = Image(parent, std::move(name), rect, std::move(sprite));
  // The button goes on the image's own node, which is where CaptionButton looks the Image up
  // again.
  return img.node().AddComponent<engine::Button>();
}

engine::Button& CaptionButton(engine::Node& parent, std::string name, const Rect& rect,
                              std::string_view caption, engine::Color color,
                              const CaptionStyle& style) {
  engine::Button& b = Button(parent, std::move(name), rect, style.sprite);
  // Button passes no colour and so gets the default white; the wanted one is set afterwards.
  if (auto* image = b.node().GetComponent<engine::Image>()) image->SetColor(color);
  Label(b.node(), style.textName, Fill(), style.fontSize, caption);
  return b;
}

ScrollList VerticalScrollView(engine::Node& parent, std::string name, const Rect& rect,
                              std::string contentName) {
  engine::Image& frame =
      Image(parent, std::move(name), rect, nullptr, engine::Color(1, 1, 1, 0.01f));
  frame.node().AddComponent<engine::Mask>();
  auto& scroll = frame.node().AddComponent<engine::ScrollView>();
  scroll.horizontal = false;
  // The anchors run from the top left to the top right, so a width of 0 means no difference from
  // the view's width. The height of 0 is only a start, which the fitter below replaces, and the
  // pivot at the top makes the content grow downwards.
  engine::Node& content =
      Box(frame.node(), std::move(contentName),
          {.size = {0, 0}, .anchor = kTopLeft, .pivot = kTop, .anchorMax = kTopRight});
  content.AddComponent<engine::ContentSizeFitter>().verticalFit =
      engine::ContentSizeFitter::FitMode::PreferredSize;
  scroll.content = &content;
  // The result holds references, so it may be used only while these nodes live.
  return {frame, scroll, content};
}

engine::HorizontalLayoutGroup& Row(engine::Node& node, float spacing) {
  auto& row = node.AddComponent<engine::HorizontalLayoutGroup>();
  row.spacing = spacing;
  row.childAlignment = engine::TextAnchor::MiddleCenter;
  // With control and expansion off, the group only positions the children; switched on, it would
  // also resize them or share out the spare room.
  row.childControlWidth = row.childControlHeight = false;
  row.childForceExpandWidth = row.childForceExpandHeight = false;
  return row;
}

std::string ItemName(int index) {
  return "item" + std::to_string(index);
}

engine::Node& ListItem(engine::Node& parent, int index) {
  return parent.AddChild(ItemName(index));
}

engine::Node& ListItem(engine::Node& parent, int index, const Rect& rect) {
  return Box(parent, ItemName(index), rect);
}

}  // namespace ui
