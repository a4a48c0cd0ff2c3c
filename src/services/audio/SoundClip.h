#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"

// A sound slot a screen holds for its own effect: a clip with its volume and
// loop flag, played on the sound service's effect pool. Every operation does
// nothing (or answers false) without a clip or without the sound service.
//
// Play() and Play(delay) square `volume`, so that a slot's volume reads as a
// loudness curve; Play(delay, volume) and the service's common button sounds
// use the factor unchanged.
class SoundClip {
 public:
  std::shared_ptr<engine::AudioClip> clip;
  float volume = 1;
  bool loop = false;

  // Now, at SEVolume x volume x volume.
  void Play() const;
  // After `delay` seconds, at SEVolume x volume x volume.
  void Play(float delay) const;
  // After `delay` seconds with the loop flag, at SEVolume x volume.
  void Play(float delay, float volume) const;
  void Stop() const;
  bool IsPlaying() const;
};
