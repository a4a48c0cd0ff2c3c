/*
 * Switches between the no-box, countdown and reward views, one active at a time, and passes the
 * time-up and play events on to callbacks set by the owner.
 */
#include "home/lockbox/LockBoxElement.h"

#include <utility>

#include "services/audio/AudioManager.h"

void LockBoxElement::ChangeState(int next) {
  if (next == state) return;
  if (elementNothing) elementNothing->node().SetActive(next == 0);
  if (elementBox) elementBox->node().SetActive(next == 1);
  if (elementGetItem) elementGetItem->node().SetActive(next == 2);
  state = next;
}

void LockBoxElement::ShowBox(int boxType, int time, OnBoxTimeUp timeUp) {
  onBoxTimeUp = std::move(timeUp);
  ChangeState(1);
  // An earlier time-up or opening may have hidden the picture, which ChangeState does not touch.
  EnableBox(true);
  if (!elementBox) return;
  engine::Ref<LockBoxElement> self(this);
  elementBox->SetData(boxType, time, [self] {
    LockBoxElement* me = self.get();
    if (!me) return;
    me->EnableBox(false);
    // The view has changed before the owner is told, so it is right even without a callback.
    me->ShowBoxNothing();
    if (me->onBoxTimeUp) me->onBoxTimeUp();
  });
}

void LockBoxElement::ShowGetItem(int rewardType, int rewardId, int rewardCnt,
                                 const std::string& description) {
  if (elementGetItem) elementGetItem->SetData(rewardType, rewardId, rewardCnt, description);
  ChangeState(2);
}

void LockBoxElement::EnableBox(bool enable) {
  if (elementBox) elementBox->EnableBox(enable);
}

void LockBoxElement::ShowBoxNothing() {
  ChangeState(0);
}

void LockBoxElement::OnPlayGame() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  if (onGamePlay) onGamePlay();
}
