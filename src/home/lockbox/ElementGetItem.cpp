/*
 * Fills the reward view with a picture or a card, an amount and a description, after clearing what
 * an earlier reward left.
 */
#include "home/lockbox/ElementGetItem.h"

#include "foundation/TextFormat.h"
#include "services/icons/RewardManager.h"

void ElementGetItem::SetData(int rewardType, int rewardId, int rewardCnt,
                             const std::string& description) {
  if (imgItem) imgItem->node().SetActive(false);
  if (cardNode)
    for (std::size_t i = cardNode->childCount(); i-- > 0;)
      cardNode->GetChild(i)->Destroy();
  RewardManager::SetReward(rewardType, rewardCnt, rewardId, imgItem.get(), prefabCommon_Card,
                           cardNode.get());
  RewardManager::RewardType type = RewardManager::GetRewardType(rewardType);
  // The picture was hidden above and returns only for kinds that are neither a card nor none; a
  // card shows under cardNode instead.
  if (imgItem && type != RewardManager::reward_card && type != RewardManager::reward_none)
    imgItem->node().SetActive(true);
  if (txtAmount) txtAmount->text = mallowfen::Format("x{0}", rewardCnt);
  if (txtDescription) txtDescription->text = description;
}
