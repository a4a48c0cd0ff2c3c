/*
 * Maps the strengths to vibrator calls, the timed ones through the millisecond overload; the
 * device check sits in the overload that takes a Type.
 */
#include "services/vibration/VibrationManager.h"

#include "platform/Vibrator.h"

void VibrationManager::Vibrate(Type type) {
  platform::Vibrator& vibrator = platform::Vibrator::Shared();
  if (!vibrator.hasVibrator()) return;
  switch (type) {
    case Normal:
      vibrator.Vibrate();
      break;
    case Short:
      Vibrate(int64_t{6});
      break;
    case Middle:
      Vibrate(int64_t{12});
      break;
  }
}

void VibrationManager::Vibrate(int64_t milliseconds) {
  platform::Vibrator& vibrator = platform::Vibrator::Shared();
  // 999 is still passed on as a length; 1000 gives the default vibration.
  if (milliseconds > 999) {
    vibrator.Vibrate();
  } else {
    vibrator.Vibrate(milliseconds);
  }
}

void VibrationManager::PlaySystemSound(int) {}
