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

// The win effect ("mf_win" and the effect object); EndWinAnim at its end.
class HighAndLowWinAnimation : public engine::Component {
 public:
  using OnFinish = std::function<void()>;
  engine::Ref<engine::Node> goWin;
  engine::Ref<engine::Animator> animator;
  OnFinish onFinish;

  void ShowWinAnimation(OnFinish finish);
  void EndWinAnim();
};
