#pragma once

#include "services/audio/AudioManager.h"

// The common button, cancel and error sounds of the popups; nothing without a
// sound service.
namespace popupsound {
inline void Button() {
  if (AudioManager* a = AudioManager::Instance()) a->PlayButtonSE();
}
inline void Cancel() {
  if (AudioManager* a = AudioManager::Instance()) a->PlayCancelSE();
}
inline void Error() {
  if (AudioManager* a = AudioManager::Instance()) a->PlayErrorSE();
}
}  // namespace popupsound
