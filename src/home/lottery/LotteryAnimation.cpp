/*
 * Runs the draw effect: PlayAnimator shows the node, sets the outcome and starts the first state,
 * after which clip events fire the callback and unlock the tap that hides it.
 */
#include "home/lottery/LotteryAnimation.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"

void LotteryAnimation::Awake() {
  if (animator) animator->SetKeepStateOnDisable(true);
}

void LotteryAnimation::PlayAnimator(bool isWin, OnFinish finish) {
  onFinish = std::move(finish);
  isTapEffect = false;
  if (goParent) goParent->SetActive(true);
  if (!animator) return;
  animator->SetKeepStateOnDisable(true);
  // Set before Play, because the transitions out of the draw choose by it.
  animator->SetBool(kAtari, isWin);
  animator->Play(kState);
}

// The callback is emptied before it is called, so it fires once per PlayAnimator.
void LotteryAnimation::OnPlayVoice() {
  OnFinish finish = std::move(onFinish);
  onFinish = nullptr;
  if (finish) finish();
}

void LotteryAnimation::OnEnableTapEffect() {
  isTapEffect = true;
}

void LotteryAnimation::OnDisableEffect() {
  if (isTapEffect && goParent) goParent->SetActive(false);
}
