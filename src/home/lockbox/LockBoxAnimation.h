#pragma once

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "services/icons/RewardCardTemplate.h"

// The opening of a lock box, made for each try: the clip "open" with the
// int "boxType" and the bool "open", whose events play the sounds and end
// it. An opened box shows its reward, a card or an item.
class LockBoxAnimation : public engine::Component {
 public:
  using OnAnimationEnd = std::function<void(bool isOpen, int rewardType, int rewardId,
                                            int rewardCnt, const std::string& description)>;

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Node> goItem;
  engine::Ref<engine::Image> imgReward;
  engine::Ref<engine::Node> goCard;
  engine::Ref<engine::Node> cardNode;
  RewardCardTemplate prefabCommon_Card;
  int rewardType = 0;
  int rewardId = 0;
  int rewardCnt = 0;
  std::string description;
  bool isOpen = false;
  OnAnimationEnd onAnimationEnd;

  void StartAnimation(int boxType, bool open, int type, int id, int cnt, std::string text,
                      OnAnimationEnd callback);
  // Animation events.
  void PlayUnlockSE();
  void PlayOpenSE();
  void EndAnimation();
};
