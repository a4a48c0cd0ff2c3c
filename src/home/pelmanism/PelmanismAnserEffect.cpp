/*
 * Plays the outcome of a pair and hands control back to the board: starting shows the node and
 * runs the clip, and the clip's end event hides it and calls the board.
 */
#include "home/pelmanism/PelmanismAnserEffect.h"

#include "data/model/EventRecords.h"
#include "home/pelmanism/PelmanismBase.h"
#include "services/icons/RewardManager.h"

void PelmanismAnserEffect::SetAnimationParent(PelmanismBase* board) {
  pelmanismBase = board ? engine::Ref<PelmanismBase>(board) : engine::Ref<PelmanismBase>();
}

void PelmanismAnserEffect::StartAnimation() {
  node().SetActive(true);
  if (animator) animator->Play("memory_ef");
}

void PelmanismAnserEffect::StartGoodAnimation(const std::shared_ptr<MatchingReward>& reward) {
  // Without a reward the icon and text stay as they were, but the clip still plays, since the
  // board waits for its end.
  if (reward) {
    RewardManager::SetReward(reward->rewardType, reward->rewardCnt, reward->rewardId, imgItem.get(),
                             {}, nullptr);
    if (txtDescription) txtDescription->text = reward->discription;
  }
  StartAnimation();
}

void PelmanismAnserEffect::StartBadAnimation() {
  StartAnimation();
}

void PelmanismAnserEffect::EndAnimation() {
  node().SetActive(false);
  if (PelmanismBase* board = pelmanismBase.get()) board->EndResultAnimation();
}
