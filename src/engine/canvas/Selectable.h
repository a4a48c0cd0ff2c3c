#pragma once

#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Graphic.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

namespace engine {

// A control that can be pressed. It is interactable when its own flag and
// every canvas group above allow it; its visual state (normal, pressed,
// disabled) tints its target graphic or swaps its sprite, and each change of
// state is signalled through onStateChanged. Subclasses that override
// LateUpdate call Selectable::LateUpdate.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
  enum class Transition { None, ColorTint, SpriteSwap };
  struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
  };
  struct SpriteState {
    SpritePtr pressedSprite;
    SpritePtr disabledSprite;
  };

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  SpriteState spriteState;
  // The graphic the state shows on (the node's first graphic by default).
  Ref<Graphic> targetGraphic;
  Event<SelectionState> onStateChanged;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Own flag, active, and allowed by the canvas groups.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const { return state_; }
  bool isPointerDown() const { return pressed_ > 0; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void Evaluate(bool instant = false);

 private:
  bool interactable_ = true;
  int pressed_ = 0;
  SelectionState state_ = SelectionState::Normal;
  bool applied_ = false;
  SpritePtr normalSprite_;
};

// Raises onClick when clicked while interactable.
class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;
  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
