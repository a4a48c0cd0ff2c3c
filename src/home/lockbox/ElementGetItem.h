#pragma once

#include <string>

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "services/icons/RewardCardTemplate.h"

// The reward a lock box gave: an item picture, or a card under cardNode,
// with its amount and description.
class ElementGetItem : public engine::Component {
 public:
  engine::Ref<engine::Image> imgItem;
  engine::Ref<engine::Node> cardNode;
  RewardCardTemplate prefabCommon_Card;
  engine::Ref<engine::Text> txtAmount;
  engine::Ref<engine::Text> txtDescription;

  // The card of an earlier reward is taken away first.
  void SetData(int rewardType, int rewardId, int rewardCnt, const std::string& description);
};
