#pragma once

#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "ingame/views/Result2/Result2_RankCount.h"
#include "match/GameResult.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

class ImageNumber;

namespace mallowfen::daifugo {

// One line of the favourite-member block: an event's name, points, total
// and rank count-up, with the badges of what raised the points (golden bet
// time, heart boost, upset, favourite, glowstick). Not a block of its own:
// the block runs all its lines at once and waits while any is busy.
class Result2_Element_OshimenItem : public engine::Component, public Result2_RankCount {
 public:
  engine::Ref<engine::Text> text_event_title;
  engine::Ref<engine::Text> text_getpt_value;
  engine::Ref<engine::Text> text_totalpt_value;
  engine::Ref<engine::Node> gbt_red;
  engine::Ref<ImageNumber> gbt_red_num;
  engine::Ref<engine::Node> gbt_gold;
  engine::Ref<ImageNumber> gbt_gold_num;
  engine::Ref<engine::Node> icon_bonus_heart_x2;
  engine::Ref<engine::Node> icon_bonus_heart_x3;
  engine::Ref<engine::Node> icon_bonus_gekokujo;
  engine::Ref<engine::Node> icon_bonus_ichioshi;
  engine::Ref<engine::Node> icon_bonus_cyalume;
  engine::Ref<ImageNumber> number_bonus_cyalume;
  std::optional<GameResult::OshimenEvent> evt;

  // True while the line's count-up runs.
  bool isBusy() const { return busy_; }

  // Nothing more than forgetting the event when there is none.
  void Init(const GameResult::OshimenEvent* evt, int goldenTimeBonusFactor);
  void Show();

 private:
  engine::Routine Present();
  bool busy_ = false;
};

}  // namespace mallowfen::daifugo
