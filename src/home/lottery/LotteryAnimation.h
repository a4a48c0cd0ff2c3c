#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

// The lottery result's effect: a draw, then a win or a miss by the bool
// "atari"; the clip's events play the voice and allow the dismissal.
class LotteryAnimation : public engine::Component {
 public:
  using OnFinish = std::function<void()>;

  static constexpr const char* kState = "fx_lottery";
  static constexpr const char* kAtari = "atari";

  engine::Ref<engine::Node> goParent;  // the effect
  engine::Ref<engine::Animator> animator;
  bool isTapEffect = false;
  OnFinish onFinish;

  void PlayAnimator(bool isWin, OnFinish onFinish);
  // Clip events.
  void OnPlayVoice();
  void OnEnableTapEffect();
  // A tap on the effect: hides it once the clip allows it.
  void OnDisableEffect();

 protected:
  void Awake() override;
};
