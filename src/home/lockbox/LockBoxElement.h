#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "home/lockbox/ElementBox.h"
#include "home/lockbox/ElementGetItem.h"
#include "home/lockbox/ElementNothing.h"

// The middle of the lock-box popup: no box (0), the box with its countdown
// (1) or the reward won (2); -1 before any.
class LockBoxElement : public engine::Component {
 public:
  using OnGamePlay = std::function<void()>;
  using OnBoxTimeUp = std::function<void()>;

  engine::Ref<ElementNothing> elementNothing;
  engine::Ref<ElementBox> elementBox;
  engine::Ref<ElementGetItem> elementGetItem;
  int state = -1;
  OnGamePlay onGamePlay;
  OnBoxTimeUp onBoxTimeUp;

  void ChangeState(int next);
  void ShowBox(int boxType, int time, OnBoxTimeUp timeUp);
  void ShowGetItem(int rewardType, int rewardId, int rewardCnt, const std::string& description);
  void EnableBox(bool enable);
  void ShowBoxNothing();
  void OnPlayGame();
};
