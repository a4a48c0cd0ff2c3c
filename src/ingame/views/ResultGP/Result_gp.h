#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"
#include "ingame/views/ViewLog.h"
#include "match/GameResult.h"
#include "services/audio/SoundClip.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

class ImageNumber;

namespace mallowfen::daifugo {

class Result_gp_classup;
class Result_gp_reward;

// The grand-prix result after the second result screen: the event's name
// (plain text), the points of this match, the winning-streak bonus and the
// total, the event ranking with its climb, the charm items, and the class
// badge with its gauge counting through each class change; a full gauge
// plays the class-up and marks that class-up's rewards received. Gauge
// values are held inside [0, maximum]. Its calls are noted in the ViewLog.
class Result_gp : public engine::Component, public ViewLog {
 public:
  using OnFinish = std::function<void()>;
  using GpClassUp = GameResult::GpClassUp;

  SoundClip se_classup;
  float se_classup_delay = 0;
  engine::Ref<engine::Text> eventTitle;
  engine::Ref<engine::Text> textTotalGpTokkou;
  engine::Ref<Result_gp_classup> result_gp_classup;
  engine::Ref<engine::Node> obj_exp_base;
  engine::Ref<engine::Text> text_class_exp;
  engine::Ref<engine::Image> bar_class_exp;
  engine::Ref<engine::Node> fx_classup;
  engine::Ref<engine::Text> text_shojisu;
  engine::Ref<engine::Text> text_remaining;
  engine::Ref<engine::Text> text_ranking;
  engine::Ref<engine::Node> fx_rankup;
  engine::Ref<ImageNumber> number_fx_rankup;
  engine::Ref<ImageNumber> number_fx_rankup_shadow;
  engine::Ref<engine::Text> text_get_gp_point;
  engine::Ref<engine::Text> text_rensho_bonus;
  engine::Ref<engine::Node> fx_rensho;
  engine::Ref<ImageNumber> number_fx_rensho;
  engine::Ref<ImageNumber> number_fx_rensho_shadow;
  engine::Ref<engine::Text> text_total_gp_point;
  engine::Ref<engine::Node> reward_none;
  engine::Ref<engine::Node> reward_area;
  engine::Ref<engine::Text> text_reward_title;
  engine::Ref<engine::Text> text_reward_comment;
  engine::Template<Result_gp_reward> prefab_reward;
  std::vector<engine::Ref<Result_gp_reward>> rewards;
  engine::Ref<engine::Button> buttonOk;
  std::shared_ptr<GameResult> result;
  OnFinish onFinish;
  bool isFinished = false;
  float expCurVal = 0;
  float expTgtVal = 0;
  float expMaxVal = 0;
  int rankingCurrent = 0;
  int rankingBefore = 0;
  int rankingAfter = 0;

  // Fills the screen from the result's grand-prix event and starts the
  // sequence; a result without the event (or without a class entry)
  // finishes at once.
  void Show(std::shared_ptr<GameResult> r, OnFinish finish);
  // The OK button: acts once.
  void OnOK();
  void OnUseItem();
  void OnMoveToExchange();

 private:
  engine::Routine Sequence();
  void InitExpGauge(const GpClassUp& entry);
  void DrawExpGauge();
  void InitReward(const GpClassUp& entry);
  void Finish();
};

// "Result_gp": the event block, the ranking, the points, the class badge
// "result_gp_classup" with its gauge "obj_exp_base", the rewards and
// "buttonOk".
engine::Template<Result_gp> Result_gpTemplate();

}  // namespace mallowfen::daifugo
