/*
 * Polls the button's selection state each LateUpdate and changes the look only when the state's
 * hash differs from the last one seen.
 */
#include "ui/input/UICustomButton.h"

#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"

// These two names must match the ones in StateHash, because LateUpdate compares the hashes.
UICustomButton::UICustomButton()
    : normal(engine::Animator::StringToHash("Normal")),
      disabled(engine::Animator::StringToHash("Disabled")) {
  // The looks below replace the colour tint.
  transition = Transition::None;
}

int UICustomButton::StateHash(SelectionState s) {
  switch (s) {
    case SelectionState::Normal:
      return engine::Animator::StringToHash("Normal");
    case SelectionState::Highlighted:
      return engine::Animator::StringToHash("Highlighted");
    case SelectionState::Pressed:
      return engine::Animator::StringToHash("Pressed");
    case SelectionState::Selected:
      return engine::Animator::StringToHash("Selected");
    case SelectionState::Disabled:
      return engine::Animator::StringToHash("Disabled");
  }
  return 0;
}

void UICustomButton::LateUpdate() {
  engine::Button::LateUpdate();
  int hash = StateHash(currentSelectionState());
  if (hash == currentHash) return;
  // Recorded for every state, though only two have a look: going from Normal to Pressed keeps the
  // enabled picture, and returning to Normal applies it again.
  currentHash = hash;
  if (hash == normal) {
    Apply(t_enable, s_enable);
  } else if (hash == disabled) {
    Apply(t_disable, s_disable);
  }
}

void UICustomButton::Apply(const ButtonInText& t, const ButtonInSprite& s) {
  auto* target = dynamic_cast<engine::Image*>(targetGraphic.get());
  // The caption variant wins when it has a sprite; the icon variant is used only without one. With
  // neither sprite, the alpha is left alone too.
  if (t.sprite) {
    if (target) target->SetSprite(t.sprite);
    if (engine::Text* txt = t.txt.get()) txt->SetColor(txt->color().WithAlpha(t.alpha));
  } else if (s.sprite) {
    if (target) target->SetSprite(s.sprite);
    if (engine::Image* img = s.img.get()) img->SetColor(img->color().WithAlpha(s.alpha));
  }
}
