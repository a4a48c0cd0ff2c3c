#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"

// The card's open and close clips ("hl_card_open", "hl_card_in"); each
// calls its callback once at its end.
class HighAndLowCardOpenAnimation : public engine::Component {
 public:
  using OnFinish = std::function<void()>;
  engine::Ref<engine::Animator> animator;
  OnFinish onFinish;

  void OpenCardAnimation(OnFinish finish);
  void CloseCardAnimation(OnFinish finish);
  // Animation events.
  void OpenedCard();
  void ClosedCard();

 private:
  void Fire();
};
