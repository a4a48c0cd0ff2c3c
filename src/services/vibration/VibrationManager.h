#pragma once

#include <cstdint>

// The device vibrator in three strengths (a static class).
class VibrationManager {
 public:
  enum Type { Normal = 0, Short = 1, Middle = 2 };

  // Nothing when the device cannot vibrate; Normal is the default
  // vibration, Short 6 ms, Middle 12 ms.
  static void Vibrate(Type type);
  // Above 999 ms the default vibration, else that long.
  static void Vibrate(int64_t milliseconds);
  static void PlaySystemSound(int systemSoundId);
};
