#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "match/GameResult.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace mallowfen::daifugo {

// One reward of the next grand-prix class-up: icon (none for a card or a
// code the reward table does not know), "x" and the amount, and the
// received mark.
class Result_gp_reward : public engine::Component {
 public:
  engine::Ref<engine::Image> icon_item;
  engine::Ref<engine::Text> text_ammount;
  engine::Ref<engine::Node> fx_complete;

  void Init(const GameResult::GpClassUp::GpReward& reward);
  void ShowComplete();
};

// "Result_gp_reward": the icon, the amount below it and the mark over it.
engine::Template<Result_gp_reward> Result_gp_rewardTemplate();

}  // namespace mallowfen::daifugo
