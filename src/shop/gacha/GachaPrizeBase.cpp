/*
 * Takes a prize from set-up to the end of its opening. Init hides and resets it, Show reveals it,
 * Update polls for taps, and Open starts the animation. A tap does not open the prize by itself;
 * it calls onTap and leaves that decision to the receiver.
 */
#include "shop/gacha/GachaPrizeBase.h"

#include "engine/anim/Animator.h"
#include "engine/canvas/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "foundation/Utility.h"
#include "services/Option.h"
#include "services/audio/AudioManager.h"

// These names must match the looping states added by gachalooks::Build, or Update would have to
// wait for the time limit.
const int GachaPrizeBase::finishState0 = engine::Animator::StringToHash("gacha_card_open_loop");
const int GachaPrizeBase::finishState1 =
    engine::Animator::StringToHash("gacha_card_open_gold_loop");
const int GachaPrizeBase::finishState2 =
    engine::Animator::StringToHash("gacha_card_open_rainbow_loop");

void GachaPrizeBase::Init(std::shared_ptr<winPrize> p, OnTap tap) {
  prize = std::move(p);
  onTap = std::move(tap);
  isReady = false;
  isOpen = false;
  node().SetActive(false);
}

void GachaPrizeBase::Show() {
  node().SetActive(true);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySE("se_010_11", 0);
}

float GachaPrizeBase::Open() {
  isOpen = true;
  isFinish = false;
  openedAt_ = engine::Time::time();
  if (!animator) {
    // Nothing to play: the prize rests as it is.
    isFinish = true;
    return 0.5f;
  }
  AudioManager* audio = AudioManager::Instance();
  // The pauses returned equal the clip lengths in GachaPrizeLooks, 0.5, 0.8 and 0.3 seconds. A
  // rarityType still at 0 takes the plain opening.
  switch (rarityType) {
    case 2:
      animator->Play("gacha_card_open_gold");
      if (audio) audio->PlaySE("se_010_13", 0);
      return 0.5f;
    case 3:
      animator->Play("gacha_card_open_rainbow");
      if (audio) audio->PlaySE("se_010_14", 0);
      if (Option::Instance().vibe_active) mallowfen::Utility::Vibrate();
      return 0.8f;
    default:
      animator->Play("gacha_card_open");
      if (audio) audio->PlaySE("se_010_12", 0);
      return 0.3f;
  }
}

void GachaPrizeBase::Update() {
  if (isFinish) return;
  if (animator) {
    const int state = animator->currentStateHash();
    if (state == finishState0 || state == finishState1 || state == finishState2) {
      isFinish = true;
      return;
    }
  }
  if (isOpen) {
    // A prize opened at time 12 is finished from time 17 on, even if its looping state is never
    // seen.
    if (openedAt_ >= 0 && engine::Time::time() - openedAt_ >= kFinishLimit) isFinish = true;
    return;
  }
  // Handled before the press, so a release and a new press in one frame still count as a tap.
  if (engine::Input::GetMouseButtonUp()) isPresed = false;
  if (!engine::Input::GetMouseButtonDown() || isPresed) return;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const engine::Vector2 screen = engine::Input::mousePosition();
  const engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  const engine::Vector3 local = node().InverseTransformPoint(world);
  // rectTap holds half sizes in the prize's local space: {0.9, 1.3} accepts an area of 1.8 by 2.6,
  // edges excluded.
  const bool inside = std::abs(local.x) < rectTap.x && std::abs(local.y) < rectTap.y;
  if (!inside) return;
  isPresed = true;
  if (onTap) onTap(*this);
}
