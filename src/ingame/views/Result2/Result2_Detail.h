#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class Text;
}

namespace mallowfen::daifugo {

// The list of the card-experience bonuses of the match: the base experience
// and each factor, a factor that did not apply greyed out as "- 倍".
class Result2_Detail : public engine::Component {
 public:
  engine::Ref<engine::Text> title_kihon;
  engine::Ref<engine::Text> title_ikusei_ticket;
  engine::Ref<engine::Text> title_bonus_honnin;
  engine::Ref<engine::Text> title_bonus_time;
  engine::Ref<engine::Text> title_bonus_rank;
  engine::Ref<engine::Text> title_bonus_campaign;
  engine::Ref<engine::Text> value_kihon;
  engine::Ref<engine::Text> value_ikusei_ticket;
  engine::Ref<engine::Text> value_bonus_honnin;
  engine::Ref<engine::Text> value_bonus_time;
  engine::Ref<engine::Text> value_bonus_rank;
  engine::Ref<engine::Text> value_bonus_campaign;
  engine::Color color_title_enable = engine::Color::white();
  engine::Color color_title_disable = engine::Color::white();
  engine::Color color_value_enable = engine::Color::white();
  engine::Color color_value_disable = engine::Color::white();

  void Show(int baseExpPt, int bonusFactor_Ticket, int bonusFactor_Honnin,
            int bonusFactor_BonusTime, float bonusFactor_PlayerRank,
            float cardExpUpCampaignFactor);
  void OnClose();

  // A factor with three decimals, trailing zeros and then a trailing point
  // dropped: 1.25 reads "1.25", 2 reads "2".
  static std::string TrimmedFactor(float factor);

 private:
  void Line(const engine::Ref<engine::Text>& title, const engine::Ref<engine::Text>& value,
            bool enabled, const std::string& text);
};

// "Result2_Detail": the six lines ("title_kihon" / "value_kihon", ...) and
// the close button "btn_close".
engine::Template<Result2_Detail> Result2_DetailTemplate();

}  // namespace mallowfen::daifugo
