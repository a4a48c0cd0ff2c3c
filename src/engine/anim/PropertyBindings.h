#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/math/Color.h"

namespace engine {

class Node;
struct Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

// How clips and tweens reach the colour and the sprite of whatever draws a
// node (UI graphics, sprite renderers, cards). Each kind of drawing component
// registers one binding; the first binding that answers for a node wins,
// the ones added last first (the engine's own come last).
struct PropertyBinding {
  // The node's colour, or nothing when this binding has no part on the node.
  std::function<std::optional<Color>(Node&)> getColor;
  // Sets the colour; false when this binding has no part on the node.
  std::function<bool(Node&, Color)> setColor;
  // Sets the sprite; false when this binding has no part on the node.
  std::function<bool(Node&, const SpritePtr&)> setSprite;
};

class PropertyBindings {
 public:
  // Adds a binding for the rest of the run; returns its id.
  static int Add(PropertyBinding binding);
  static void Remove(int id);

  static std::optional<Color> GetColor(Node& node);
  // False when no binding took it.
  static bool SetColor(Node& node, Color color);
  static bool SetAlpha(Node& node, float alpha);
  static bool SetSprite(Node& node, const SpritePtr& sprite);
};

}  // namespace engine
