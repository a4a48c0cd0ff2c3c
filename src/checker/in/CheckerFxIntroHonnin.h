#pragma once

#include <functional>
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"

namespace engine {
class Image;
}

namespace mallowfen::daifugo::InGameChecker {

class HonninData;

// One entrance effect: the member's picture, its effect layer, her name
// plate and her team's plate, shown for 5 s. It owns the data its loads
// went into, so leaving the scene releases what came with the effect.
class CheckerFxIntroHonnin : public engine::Component {
 public:
  using OnFinish = std::function<void()>;

  static constexpr float kShowSeconds = 5;

  engine::Ref<engine::Image> member;
  engine::Ref<engine::Image> member_ef;
  engine::Ref<engine::Image> member_name;
  engine::Ref<engine::Image> team;
  OnFinish onFinish;
  std::unique_ptr<HonninData> honninData;

  // Team codes: 2 Tansy, 3 Yarrow, 99 trainees, any other Sorrel.
  void Show(engine::SpritePtr sprite_member, engine::SpritePtr sprite_member_ef,
            engine::SpritePtr sprite_member_name, int teamType, OnFinish onFinish,
            engine::SpritePtr team1, engine::SpritePtr team2, engine::SpritePtr team3,
            engine::SpritePtr team4);
  // Calls the finish callback (once) and hides the effect.
  void Hide();
  // The stop control: the scheduled hide is dropped and the effect hides now.
  void OnStopHonnin();

 protected:
  void OnDestroy() override;

 private:
  engine::Routine hide_;
};

// "CheckerFxIntroHonnin": the backdrop, "member_ef", "member", "member_name",
// "team" and the stop control "btnStop".
engine::Template<CheckerFxIntroHonnin> CheckerFxIntroHonninTemplate();

}  // namespace mallowfen::daifugo::InGameChecker
