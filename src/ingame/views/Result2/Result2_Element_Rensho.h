#pragma once

#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ingame/views/Result2/Result2_Element.h"
#include "match/GameResult.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace mallowfen::daifugo {

class ResultItemGet;

// The win-streak event block: the place of this match, the streak, the wins
// still needed for the next streak reward, and one reward notice after the
// other for the streak rewards won.
class Result2_Element_Rensho : public Result2_Element {
 public:
  engine::Ref<engine::Text> text_event_title;
  engine::Ref<engine::Text> text_getpt_value;
  engine::Ref<engine::Text> text_totalpt_value;
  engine::Ref<engine::Text> text_remain_value;
  engine::Ref<engine::Node> complete_efx;
  engine::Template<ResultItemGet> prefabResultItemGet;
  bool isCompleteReward = false;
  bool canReward = false;
  std::vector<GameResult::Reward> rewardList;

  void Init(const std::string& title, int ranking, int rensho, int remain, bool isCompleteReward,
            bool canReward, const std::vector<GameResult::Reward>& rewardList);
  engine::Routine Show() override;

 private:
  engine::Routine Present();
};

// "Result2_Element_Rensho": "text_event_title", "text_getpt_value",
// "text_totalpt_value", "text_remain_value", "complete_efx".
engine::Template<Result2_Element_Rensho> Result2_Element_RenshoTemplate();

}  // namespace mallowfen::daifugo
