/*
 * Turns touches on one item into two actions: a short tap shakes an active item, and holding it
 * for longTapTime switches it on or off. The touch handlers set tap, Update measures the hold and
 * fires the switch, and LateUpdate draws the press from lerp, active and used. active flips with
 * each switch, while used stays set after a switch-off. Init must come first, since it stores the
 * callbacks and connects the touch input.
 */
#include "ingame/views/CyalumeSelectItem.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "foundation/TextFormat.h"
#include "match/Game.h"
#include "match/GameSetup.h"
#include "services/BuiltinResources.h"
#include "services/audio/AudioManager.h"
#include "ui/input/TouchInput.h"

namespace mallowfen::daifugo {

namespace {

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

void CyalumeSelectItem::Init(int i, const CyalumeInfo* info, OnSwitchCyalume onSwitch,
                             OnShakeCyalume onShake) {
  index = i;
  // Outside online multiplayer the count is no limit: the label of an unused item says "Free" and
  // a press is accepted at a count of 0.
  free = !Game::Instance().isOnlineMulti;
  cyalumeId = info ? info->cyalumeId : 0;
  cyalumeCnt = info ? info->cyalumeCnt : 0;
  // State 0 is unused, 1 is used and on, and any other value is used but off.
  used = info && info->state != 0;
  active = info && info->state == 1;
  onSwitchCyalume = std::move(onSwitch);
  onShakeCyalume = std::move(onShake);
  if (auto* a = node().GetComponent<engine::Animator>()) rootAnimator = *a;
  if (cyalumeId == 0) {
    node().SetActive(false);
    return;
  }
  const std::string id = std::to_string(cyalumeId);
  if (engine::Image* img = cyalume.get())
    img->SetSprite(BuiltinResources::LoadSprite("cyalume/cyalume_" + id));
  if (engine::Image* img = cyalume_ef.get())
    img->SetSprite(BuiltinResources::LoadSprite("cyalume/cyalume_ef/cyalume_" + id + "_on"));
  UpdateCount(cyalumeCnt);
  if (TouchInput* touch = touchInput.get()) {
    // The handlers reach the item through a Ref, so that a touch arriving after its destruction
    // does nothing.
    touch->onTapStart = [self = engine::Ref<CyalumeSelectItem>(this)](engine::Vector2) {
      if (CyalumeSelectItem* s = self.get()) s->onTapStart();
    };
    touch->onTap = [self = engine::Ref<CyalumeSelectItem>(this)](engine::Vector2) {
      if (CyalumeSelectItem* s = self.get()) s->onTapEnd();
    };
  }
  forceUpdateObject = true;
  node().SetActive(true);
}

void CyalumeSelectItem::UpdateCount(int count) {
  cyalumeCnt = count;
  engine::Text* t = text_count.get();
  if (!t) return;
  // The order matters: a used item shows this text even when it is free, and the number is left
  // for unused items that are not free.
  if (used)
    t->text = "使用中";
  else if (free)
    t->text = "Free";
  else
    t->text = mallowfen::Format("x{0}", cyalumeCnt);
}

void CyalumeSelectItem::SetActive(bool on) {
  node().SetActive(on && cyalumeId != 0);
}

void CyalumeSelectItem::ClearPress() {
  tap = false;
  tapTime = 0;
  lerp = 0;
}

void CyalumeSelectItem::SetAnimatorFlags() {
  if (engine::Animator* a = mainAnimator.get()) {
    a->SetBool("Used", used);
    a->SetBool("Active", active);
  }
}

void CyalumeSelectItem::In() {
  ClearPress();
  if (cyalumeId == 0) return;
  // An exit trigger still pending from Out would otherwise send the item away again as it enters.
  if (engine::Animator* a = rootAnimator.get()) a->ResetTrigger("out");
  // Switched off first, so that the node is enabled anew even when it was already showing; the
  // animator flags are set once it is active.
  node().SetActive(false);
  node().SetActive(true);
  SetAnimatorFlags();
  forceUpdateObject = true;
}

void CyalumeSelectItem::Out() {
  ClearPress();
  if (cyalumeId == 0) return;
  if (engine::Animator* a = rootAnimator.get()) a->SetTrigger("out");
}

void CyalumeSelectItem::onTapStart() {
  // Refuses an unused item with nothing left to spend. One already in use can be pressed even at a
  // count of 0.
  if (!used && (cyalumeId == 0 || (!free && cyalumeCnt <= 0))) {
    if (TouchInput* touch = touchInput.get()) touch->CancelTap();
    return;
  }
  tap = true;
  tapTime = 0;
}

void CyalumeSelectItem::onTapEnd() {
  // tap is already false when the hold has fired in Update, so letting go after a long press does
  // not also shake.
  if (!tap) return;
  tap = false;
  if (!active) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  if (onShakeCyalume) onShakeCyalume(index, cyalumeId);
}

void CyalumeSelectItem::Update() {
  const float dt = engine::Time::deltaTime();
  if (tap) {
    // tapTime is a fraction of the hold, not seconds: with a longTapTime of 0.5 and a frame of
    // 0.02 s, each frame adds 0.04 and the switch fires above 1.
    tapTime += dt / longTapTime;
    if (tapTime > 1) {
      if (TouchInput* touch = touchInput.get()) touch->CancelTap();
      tapTime = 0;
      tap = false;
      lerp = 0;
      AudioManager* audio = AudioManager::Instance();
      if (active) {
        active = false;
        if (engine::Animator* a = mainAnimator.get()) a->Play(stateOff);
        if (audio) audio->PlayCancelSE();
      } else {
        used = true;
        active = true;
        if (engine::Animator* a = mainAnimator.get()) a->Play(stateOn);
        if (audio) audio->PlayButtonSE();
      }
      // Called after active has flipped, so the listener receives the new state.
      if (onSwitchCyalume) onSwitchCyalume(index, cyalumeId, active);
      SetAnimatorFlags();
      UpdateCount(cyalumeCnt);
      forceUpdateObject = true;
    } else {
      lerp = std::max(tapTime, 0.0f);
    }
  } else if (tapTime > 0) {
    // After an early release the fraction runs back at 8 a second, so a press let go at 0.5 fades
    // in about 0.06 s.
    tapTime = std::max(0.0f, tapTime - 8 * dt);
    lerp = std::min(tapTime, 1.0f);
  }
}

void CyalumeSelectItem::LateUpdate() {
  // Skips unchanged frames. The force flag is needed because active and used alter the shade
  // without lerp changing.
  if (!forceUpdateObject && lerp == shownLerp_) return;
  forceUpdateObject = false;
  shownLerp_ = lerp;
  const float t = Clamp01(lerp);
  node().transform().localScale = engine::Vector3::Lerp(scaleNormal, scalePress, t);
  if (engine::Image* d = dark.get()) {
    // The alpha runs from rest to full press: 0 to 1 for an unused item, 1 down to about 0.39 for
    // an active one, and about 0.27 up to 1 for one used but off.
    float alpha = t;
    if (active)
      alpha = 1 - 0.60784f * t;
    else if (used)
      alpha = 0.27451f + 0.72549f * t;
    engine::Color c = d->color();
    c.a = alpha;
    d->SetColor(c);
  }
}

}  // namespace mallowfen::daifugo
