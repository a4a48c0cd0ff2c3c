/*
 * Keeps one ordered list of bindings for the whole process and answers colour and sprite requests
 * by walking it from the front until a binding accepts the node. A binding declines by giving no
 * colour or returning false, and an empty function is passed over, so a node may get its colour
 * through one binding and its sprite through another. The lookups iterate over the list itself, so
 * a binding's functions must not add or remove bindings while they run.
 */
#include "engine/anim/PropertyBindings.h"

#include <utility>
#include <vector>

#include "engine/canvas/Graphic.h"
#include "engine/canvas/Image.h"
#include "engine/card3d/CardRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

struct Entry {
  int id;
  PropertyBinding binding;
};

// What the engine itself draws: sprite renderers, cards, then UI graphics
// (images take sprites).
std::vector<Entry> Defaults() {
  PropertyBinding sprites{
      [](Node& n) -> std::optional<Color> {
        if (auto* r = n.GetComponent<SpriteRenderer>()) return r->color;
        return std::nullopt;
      },
      [](Node& n, Color c) {
        auto* r = n.GetComponent<SpriteRenderer>();
        if (r) r->color = c;
        return r != nullptr;
      },
      [](Node& n, const SpritePtr& sprite) {
        auto* r = n.GetComponent<SpriteRenderer>();
        if (r) r->sprite = sprite;
        return r != nullptr;
      },
  };
  // Cards have no sprite setter, so SetSprite moves on to the graphics binding.
  PropertyBinding cards{
      [](Node& n) -> std::optional<Color> {
        if (auto* r = n.GetComponent<CardRenderer>()) return r->tint;
        return std::nullopt;
      },
      [](Node& n, Color c) {
        auto* r = n.GetComponent<CardRenderer>();
        if (r) r->tint = c;
        return r != nullptr;
      },
      nullptr,
  };
  // The colour goes to a Graphic but the sprite needs an Image, so a node can accept one and
  // decline the other.
  PropertyBinding graphics{
      [](Node& n) -> std::optional<Color> {
        if (auto* g = n.GetComponent<Graphic>()) return g->color();
        return std::nullopt;
      },
      [](Node& n, Color c) {
        auto* g = n.GetComponent<Graphic>();
        if (g) g->SetColor(c);
        return g != nullptr;
      },
      [](Node& n, const SpritePtr& sprite) {
        auto* image = n.GetComponent<Image>();
        if (image) image->SetSprite(sprite);
        return image != nullptr;
      },
  };
  // Negative ids cannot clash with those from Add, which count up from 1.
  return {{-1, std::move(sprites)}, {-2, std::move(cards)}, {-3, std::move(graphics)}};
}

std::vector<Entry>& Bindings() {
  // Built on first use, so Add also works while globals are still being initialised.
  static std::vector<Entry> bindings = Defaults();
  return bindings;
}

}  // namespace

int PropertyBindings::Add(PropertyBinding binding) {
  static int next = 0;
  Bindings().insert(Bindings().begin(), {++next, std::move(binding)});
  return next;
}

void PropertyBindings::Remove(int id) {
  auto& all = Bindings();
  std::erase_if(all, [id](const Entry& e) { return e.id == id; });
}

std::optional<Color> PropertyBindings::GetColor(Node& node) {
  for (const Entry& e : Bindings()) {
    if (!e.binding.getColor) continue;
    if (auto c = e.binding.getColor(node)) return c;
  }
  return std::nullopt;
}

bool PropertyBindings::SetColor(Node& node, Color color) {
  for (const Entry& e : Bindings()) {
    if (e.binding.setColor && e.binding.setColor(node, color)) return true;
  }
  return false;
}

bool PropertyBindings::SetAlpha(Node& node, float alpha) {
  for (const Entry& e : Bindings()) {
    // Colour is read and written through the same binding, so the new alpha lands on the colour it
    // was read from. The first binding that gives a colour decides the result.
    if (!e.binding.getColor || !e.binding.setColor) continue;
    if (auto c = e.binding.getColor(node)) return e.binding.setColor(node, c->WithAlpha(alpha));
  }
  return false;
}

bool PropertyBindings::SetSprite(Node& node, const SpritePtr& sprite) {
  for (const Entry& e : Bindings()) {
    if (e.binding.setSprite && e.binding.setSprite(node, sprite)) return true;
  }
  return false;
}

}  // namespace engine
