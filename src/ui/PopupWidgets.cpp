#include "ui/PopupWidgets.h"

#include <utility>

#include "engine/canvas/Image.h"

namespace popupui {

void Panel(engine::Node& root, engine::Vector2 size, engine::Color color) {
  engine::UiRect& r = root.rect();
  r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0.5f};
  r.anchoredPosition = {0, 0};
  r.sizeDelta = size;
  root.AddComponent<engine::Image>().SetColor(color);
}

engine::Node& Place(engine::Node& parent, std::string name, engine::Vector2 center,
                    engine::Vector2 size) {
  engine::Node& n = parent.AddChild(std::move(name));
  engine::UiRect& r = n.rect();
  r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0.5f};
  r.anchoredPosition = center;
  r.sizeDelta = size;
  return n;
}

engine::Node& Stretch(engine::Node& parent, std::string name) {
  engine::Node& n = parent.AddChild(std::move(name));
  engine::UiRect& r = n.rect();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.pivot = {0.5f, 0.5f};
  r.anchoredPosition = {0, 0};
  r.sizeDelta = {0, 0};
  return n;
}

engine::Text& Label(engine::Node& parent, std::string name, engine::Vector2 center,
                    engine::Vector2 size, float fontSize, std::string text, engine::Color color) {
  engine::Node& n = Place(parent, std::move(name), center, size);
  auto& t = n.AddComponent<engine::Text>();
  t.text = std::move(text);
  t.fontSize = fontSize;
  t.alignment = engine::TextAnchor::MiddleCenter;
  t.SetColor(color);
  t.raycastTarget = false;
  return t;
}

engine::Button& Button(engine::Node& parent, std::string name, engine::Vector2 center,
                       engine::Vector2 size, std::string caption, engine::Color color) {
  engine::Node& n = Place(parent, std::move(name), center, size);
  n.AddComponent<engine::Image>().SetColor(color);
  auto& b = n.AddComponent<engine::Button>();
  auto& t = Stretch(n, "Text").AddComponent<engine::Text>();
  t.text = std::move(caption);
  t.fontSize = 26;
  t.alignment = engine::TextAnchor::MiddleCenter;
  t.SetColor(engine::Color::white());
  t.raycastTarget = false;
  return b;
}

}  // namespace popupui
