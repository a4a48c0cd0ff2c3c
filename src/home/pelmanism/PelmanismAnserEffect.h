#pragma once

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class MatchingReward;
class PelmanismBase;

// The result of a pair on the board: the clip "memory_ef", with the reward
// for a match; its end event hands back to the board.
class PelmanismAnserEffect : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  engine::Ref<PelmanismBase> pelmanismBase;
  engine::Ref<engine::Image> imgItem;
  engine::Ref<engine::Text> txtDescription;

  void SetAnimationParent(PelmanismBase* board);
  void StartAnimation();
  void StartGoodAnimation(const std::shared_ptr<MatchingReward>& reward);
  void StartBadAnimation();
  // Animation event.
  void EndAnimation();
};
