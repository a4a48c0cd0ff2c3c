/*
 * Passes a slot's play, stop and query calls to the sound service, which identifies the sound by
 * its clip.
 */
#include "services/audio/SoundClip.h"

#include "services/audio/AudioManager.h"

void SoundClip::Play() const {
  Play(0.0f);
}

// A slot volume of 0.5 reaches the service as 0.25.
void SoundClip::Play(float delay) const {
  if (!clip) return;
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlaySE(clip, loop, volume * volume, delay);
}

// The parameter hides the slot's own volume, which plays no part here; the loop flag still
// applies.
void SoundClip::Play(float delay, float volume) const {
  if (!clip) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySE(clip, loop, volume, delay);
}

void SoundClip::Stop() const {
  if (!clip) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->StopSE(clip);
}

bool SoundClip::IsPlaying() const {
  if (!clip) return false;
  AudioManager* audio = AudioManager::Instance();
  return audio && audio->IsPlaying(clip);
}
