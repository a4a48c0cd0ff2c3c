#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

// Switches a button's interactability and tints its image to match.
class UIButtonCustom : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> img;
  engine::Color defaultColor = engine::Color::white();
  engine::Color disableColor{0.5f, 0.5f, 0.5f, 1};

  // Shows or hides the button's object.
  void ButtonActive(bool isActive);
  void Interactable(bool interactable);
  bool IsInteractable() const;
};
