#pragma once

#include <functional>
#include <memory>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
}
class winPrize;

// One closed prize on the draw scene's table: it becomes ready when its
// picture is in, is shown, opens by rarity with its animation, sound and
// vibration, and is finished once its opening rests in a looping state.
// Until it is open a new press inside its tap area (through the main
// camera) taps it; a held press moved onto it does not.
class GachaPrizeBase : public engine::Component {
 public:
  using OnTap = std::function<void(GachaPrizeBase& item)>;

  // A prize whose opening never reaches its looping state counts as
  // finished this long after it opened.
  static constexpr float kFinishLimit = 5.0f;

  static const int finishState0;  // "gacha_card_open_loop"
  static const int finishState1;  // "gacha_card_open_gold_loop"
  static const int finishState2;  // "gacha_card_open_rainbow_loop"

  bool isReady = false;
  bool isOpen = false;
  bool isFinish = false;
  engine::Animator* animator = nullptr;
  std::shared_ptr<winPrize> prize;
  int rarityType = 0;  // opening kind 1 plain, 2 gold, 3 rainbow
  engine::Vector2 rectTap{0, 0};
  bool isPresed = false;
  OnTap onTap;

  virtual void Init(std::shared_ptr<winPrize> prize, OnTap onTap);
  // Seconds to pause before the next prize when all are opened at once.
  virtual float Open();
  void Show();

 protected:
  void Update() override;

 private:
  float openedAt_ = -1;
};
