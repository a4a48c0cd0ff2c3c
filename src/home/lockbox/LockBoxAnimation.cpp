/*
 * Plays one try at opening a box and hands the outcome back. StartAnimation stores the result and
 * sets up the reward nodes, the clip's events play the sounds, and its last event removes the node
 * and reports to the owner.
 */
#include "home/lockbox/LockBoxAnimation.h"

#include <utility>

#include "services/audio/AudioManager.h"
#include "services/icons/RewardManager.h"

void LockBoxAnimation::StartAnimation(int boxType, bool open, int type, int id, int cnt,
                                      std::string text, OnAnimationEnd callback) {
  rewardType = type;
  rewardId = id;
  rewardCnt = cnt;
  description = std::move(text);
  isOpen = open;
  onAnimationEnd = std::move(callback);
  if (goItem) goItem->SetActive(false);
  if (goCard) goCard->SetActive(false);
  if (open) {
    // Every kind that is not a card uses the item node; after a failed try both nodes stay hidden.
    bool card = RewardManager::GetRewardType(type) == RewardManager::reward_card;
    if (goCard) goCard->SetActive(card);
    if (goItem) goItem->SetActive(!card);
    RewardManager::SetReward(type, cnt, id, imgReward.get(), prefabCommon_Card, cardNode.get());
  }
  if (animator) {
    animator->SetInteger("boxType", boxType);
    animator->SetBool("open", open);
    animator->Play("open");
  }
}

void LockBoxAnimation::PlayUnlockSE() {
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->PlaySE(isOpen ? "se_010_24" : "se_010_25", 0);
    audio->PlayMemberVoice(isOpen ? 85 : 86);
  }
}

void LockBoxAnimation::PlayOpenSE() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySE("se_010_26", 0);
}

void LockBoxAnimation::EndAnimation() {
  // Taken out before the call, so the same event arriving again would call nothing.
  OnAnimationEnd callback = std::move(onAnimationEnd);
  onAnimationEnd = nullptr;
  node().Destroy();
  if (callback) callback(isOpen, rewardType, rewardId, rewardCnt, description);
}
