#include "engine/anim/PropertyBindings.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

struct Entry {
  int id;
  PropertyBinding binding;
};

std::vector<Entry>& Bindings() {
  static std::vector<Entry> bindings;
  return bindings;
}

}  // namespace

int PropertyBindings::Add(PropertyBinding binding) {
  static int next = 0;
  Bindings().push_back({++next, std::move(binding)});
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
