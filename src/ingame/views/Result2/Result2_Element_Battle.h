#pragma once

#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ingame/views/Result2/Result2_Element.h"
#include "ingame/views/Result2/Result2_RankCount.h"

namespace engine {
class Text;
}

namespace mallowfen::daifugo {

// The battle event block: the event's name, the points won, the event total
// and the event rank counting from before the match to after it.
class Result2_Element_Battle : public Result2_Element, public Result2_RankCount {
 public:
  engine::Ref<engine::Text> text_event_title;
  engine::Ref<engine::Text> text_getpt_value;
  engine::Ref<engine::Text> text_totalpt_value;

  void Init(const std::string& title, int getPt, int evePt, int eveRankBef, int eveRankAft);
  engine::Routine Show() override;
};

// "Result2_Element_Battle": "text_event_title", "text_getpt_value",
// "text_totalpt_value", "text_ranking_value", "fx_rankup_num",
// "fx_rankup_num_sdw", "fx_rankup".
engine::Template<Result2_Element_Battle> Result2_Element_BattleTemplate();

}  // namespace mallowfen::daifugo
