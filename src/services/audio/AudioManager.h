#pragma once

#include <string>

#include "engine/scene/Singleton.h"

// The sound service: one long-lived component (`AudioManager::Instance()`),
// reached by every screen for its button, cancel and error sounds.
//
// Nothing is played yet: until the sound service with its mixer channels and
// sound tables is built, each call only records the name of the sound asked
// for, so screens can be written against the final calls and tests can see
// which sound a button would make.
class AudioManager : public engine::Singleton<AudioManager> {
 public:
  void PlayButtonSE();
  void PlayCancelSE();
  void PlayErrorSE();

  // The user volumes (0..1), 0.8 until set; Main::LoadMenu copies the stored
  // music volume in.
  float BGMVolume = 0.8f;
  float SEVolume = 0.8f;
  float VoiceVolume = 0.8f;

  // The last sound asked for ("button", "cancel", "error"), "" when none, and
  // how many were asked for since the last ClearRecord.
  const std::string& lastSound() const { return lastSound_; }
  int soundCount() const { return soundCount_; }
  void ClearRecord() {
    lastSound_.clear();
    soundCount_ = 0;
  }

 private:
  void Record(const char* name);

  std::string lastSound_;
  int soundCount_ = 0;
};
