/*
 * Plays the card's two clips and keeps one pending callback between them, released by the clip's
 * end event through Fire.
 */
#include "home/highlow/HighAndLowCardOpenAnimation.h"

#include <utility>

void HighAndLowCardOpenAnimation::OpenCardAnimation(OnFinish finish) {
  onFinish = std::move(finish);
  if (animator) animator->Play("hl_card_open");
}

void HighAndLowCardOpenAnimation::CloseCardAnimation(OnFinish finish) {
  onFinish = std::move(finish);
  if (animator) animator->Play("hl_card_in");
}

void HighAndLowCardOpenAnimation::OpenedCard() {
  Fire();
}

void HighAndLowCardOpenAnimation::ClosedCard() {
  Fire();
}

void HighAndLowCardOpenAnimation::Fire() {
  // Emptied before the call, so a callback that starts the next clip does not lose its own.
  OnFinish callback = std::move(onFinish);
  onFinish = nullptr;
  if (callback) callback();
}
