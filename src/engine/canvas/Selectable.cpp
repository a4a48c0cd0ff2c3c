/*
 * Derives one visual state from the interactable flag, the canvas groups and a count of held
 * presses, then shows it on the target graphic. Pointer and flag changes evaluate at once;
 * LateUpdate evaluates again so that a change in a group above is picked up too. An unchanged
 * state returns early, which keeps the repeated call cheap.
 */
#include "engine/canvas/Selectable.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  // Held presses are forgotten, so a late release finds zero and OnPointerUp must not count below
  // it.
  if (!on) pressed_ = 0;
  Evaluate();
}

bool Selectable::IsInteractable() const {
  return interactable_ && GroupsAllowInteraction(node());
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  ++pressed_;
  Evaluate();
}

void Selectable::OnPointerUp(PointerEventData&) {
  if (pressed_ > 0) --pressed_;
  Evaluate();
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  Evaluate(true);
}

void Selectable::OnDisable() {
  pressed_ = 0;
  if (auto* g = targetGraphic.get(); g && transition == Transition::ColorTint)
    g->SetTint(Color::white());
}

void Selectable::LateUpdate() {
  Evaluate();
}

void Selectable::Evaluate(bool instant) {
  SelectionState s = !IsInteractable() ? SelectionState::Disabled
                     : pressed_ > 0    ? SelectionState::Pressed
                                       : SelectionState::Normal;
  bool changed = s != state_;
  // applied_ lets the very first evaluation through, since state_ already starts as Normal and
  // would look unchanged.
  if (!changed && applied_ && !instant) return;
  state_ = s;
  applied_ = true;
  Graphic* g = targetGraphic.get();
  if (g && transition == Transition::ColorTint) {
    Color c = s == SelectionState::Disabled  ? colors.disabledColor
              : s == SelectionState::Pressed ? colors.pressedColor
                                             : colors.normalColor;
    g->SetTint(c * colors.colorMultiplier);
  } else if (auto* img = dynamic_cast<Image*>(g); img && transition == Transition::SpriteSwap) {
    // Taken before the first swap; it also stands in when a state has no sprite of its own.
    if (!normalSprite_) normalSprite_ = img->sprite();
    SpritePtr sp =
        s == SelectionState::Disabled && spriteState.disabledSprite ? spriteState.disabledSprite
        : s == SelectionState::Pressed && spriteState.pressedSprite ? spriteState.pressedSprite
                                                                    : normalSprite_;
    img->SetSprite(sp);
  }
  if (changed) onStateChanged.Invoke(s);
}

void Button::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine
