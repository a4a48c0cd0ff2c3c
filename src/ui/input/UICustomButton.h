#pragma once

#include "engine/canvas/Selectable.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// A button that swaps its picture, and the alpha of its caption or icon,
// when its visual state becomes Normal or Disabled. The state is the
// Selectable's own (hashed by name as animator states are), so the look
// follows SetInteractable and the canvas groups above.
class UICustomButton : public engine::Button {
 public:
  struct ButtonInText {
    engine::SpritePtr sprite;
    engine::Ref<engine::Text> txt;
    float alpha = 1;
  };
  struct ButtonInSprite {
    engine::SpritePtr sprite;
    engine::Ref<engine::Image> img;
    float alpha = 1;
  };

  ButtonInText t_enable;
  ButtonInText t_disable;
  ButtonInSprite s_enable;
  ButtonInSprite s_disable;
  const int normal;
  const int disabled;
  int currentHash = 0;

  UICustomButton();

  // The hash of a visual state's name ("Normal", "Pressed", "Disabled", ...).
  static int StateHash(SelectionState s);

 protected:
  void LateUpdate() override;

 private:
  void Apply(const ButtonInText& t, const ButtonInSprite& s);
};
