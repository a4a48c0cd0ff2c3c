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

// The top-finish event block: the place of this match (" 位"), how many
// times the event has been won (" 回") and the event rank count-up.
class Result2_Element_Top : public Result2_Element, public Result2_RankCount {
 public:
  engine::Ref<engine::Text> text_event_title;
  engine::Ref<engine::Text> text_getpt_value;
  engine::Ref<engine::Text> text_totalpt_value;

  void Init(const std::string& title, int getPt, int evePt, int eveRankBef, int eveRankAft);
  engine::Routine Show() override;
};

// "Result2_Element_Top": the nodes of the battle block.
engine::Template<Result2_Element_Top> Result2_Element_TopTemplate();

}  // namespace mallowfen::daifugo
