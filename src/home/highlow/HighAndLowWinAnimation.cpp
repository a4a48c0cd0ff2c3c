/*
 * Shows the win effect with its sound, then hides it and runs the stored callback when the clip's
 * end event arrives.
 */
#include "home/highlow/HighAndLowWinAnimation.h"

#include <utility>

#include "services/audio/AudioManager.h"

void HighAndLowWinAnimation::ShowWinAnimation(OnFinish finish) {
  onFinish = std::move(finish);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySE("mf_win", 0);
  if (goWin) goWin->SetActive(true);
  if (animator) animator->Play("hl_win");
}

void HighAndLowWinAnimation::EndWinAnim() {
  if (goWin) goWin->SetActive(false);
  // Taken out first, so the callback may start another effect.
  OnFinish callback = std::move(onFinish);
  onFinish = nullptr;
  if (callback) callback();
}
