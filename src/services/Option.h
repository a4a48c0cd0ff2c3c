#pragma once

#include <string>

// The player's six options, kept in the stored settings under fixed keys and
// read by the sound manager, the match and the vibration points. One
// instance for the run (`Option::Instance()`), made with the defaults on
// first use and then loaded from the stored settings.
class Option {
 public:
  static constexpr const char* PREFKEY_BGM_VOLUME = "bgmvolume";
  static constexpr const char* PREFKEY_SE_VOLUME = "sevolume";
  static constexpr const char* PREFKEY_VOICE_VOLUME = "voicevolume";
  static constexpr const char* PREFKEY_VIBE_ACTIVE = "viveactive";
  static constexpr const char* PREFKEY_GUIDE_ACTIVE = "guideactive";
  static constexpr const char* PREFKEY_AUTOPASS_ACTIVE = "autopassactive";

  static constexpr float kDefaultVolume = 0.8f;

  float bgmVolume = kDefaultVolume;
  float seVolume = kDefaultVolume;
  float voiceVolume = kDefaultVolume;
  bool vibe_active = true;
  bool guide_active = true;
  bool autopass_acitve = false;

  static Option& Instance();

  // What tests do to the shared instance beyond the game's own calls.
  struct TestSeam {
    // Forgets the instance; the next Instance() loads again.
    static void ResetInstance();
  };

  // Reads each key with its default; a stored toggle other than 0 is true.
  void Load();
  // Writes the three volumes and the three toggles (0 or 1) and makes them
  // durable: options changed just before the app is killed are not lost.
  // False when the store reported a failure.
  bool Save();
};
