#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStreamBuffer.h"

namespace engine {

class AudioMixer;

// One playback voice of an AudioMixer: a clip (or a stream), a loop flag, a
// linear volume and a mute flag; it plays now, after a delay or from a given
// sample of the mixer's audio clock. Made and owned by its mixer
// (AudioMixer::CreateChannel); main thread only. Every change reaches the mix
// at the next block the mixer renders; several changes made while the mixer
// is held (AudioMixer::Hold) reach it together.
class AudioChannel {
 public:
  AudioChannel(const AudioChannel&) = delete;
  AudioChannel& operator=(const AudioChannel&) = delete;

  AudioMixer& mixer() const { return mixer_; }
  // The pool the channel was made for (AudioMixer::CreateChannel).
  int group() const { return group_; }

  // Setting a clip or a stream stops the channel. A clip in another format
  // than the mixer's is converted here, once.
  void SetClip(std::shared_ptr<AudioClip> clip);
  std::shared_ptr<AudioClip> clip() const;
  void SetStream(std::shared_ptr<AudioStreamBuffer> stream);
  std::shared_ptr<AudioStreamBuffer> stream() const;

  // A looping clip starts again at its first frame right after its last.
  void SetLoop(bool loop);
  bool loop() const;
  // A linear factor, kept within 0..1.
  void SetVolume(float volume);
  float volume() const;
  // A muted channel goes on playing, silently.
  void SetMute(bool mute);
  bool mute() const;

  // From the start (or the position SetTime gave a stopped channel), at the
  // next frame the mixer renders. Playing again restarts.
  void Play();
  // `seconds` after now (Play for 0 or less).
  void PlayDelayed(double seconds);
  // At mixer clock time `clockTime` seconds (AudioMixer::clock), rounded to
  // the nearest sample. A time already past starts at once, at the position
  // the clip would have reached by now, so that sounds scheduled against one
  // another stay in step (a non-looping clip that would have ended by now
  // does not play).
  void PlayScheduled(double clockTime);
  // The same at mixer sample `clockSample` (AudioMixer::clockSamples).
  void PlayAtSample(std::int64_t clockSample);

  // Holds the position (or what is left of a wait to start) until Resume.
  // Nothing for a stopped channel.
  void Pause();
  void Resume();
  // Back to the start; the clip stays set.
  void Stop();

  // Playing or waiting to start, and not paused. A non-looping clip stops by
  // itself after its last frame; a stream once it has finished.
  bool isPlaying() const;
  bool isPaused() const;

  // Play position in frames of the clip (or frames played of a stream) and
  // in seconds.
  std::int64_t timeSamples() const;
  double time() const;
  // Moves the play position (kept inside the clip). On a channel that is not
  // playing it sets where the next start begins.
  void SetTime(double seconds);
  void SetTimeSamples(std::int64_t frame);

 private:
  friend class AudioMixer;
  AudioChannel(AudioMixer& mixer, int group) : mixer_(mixer), group_(group) {}

  enum class State { Stopped, Waiting, Playing };
  void StartAt(std::int64_t sample, bool seekIfLate);
  // Mixer side, under the mixer's lock: adds this channel's part of the block
  // of `frames` frames that begins at clock sample `blockStart`.
  void Mix(float* out, std::int64_t frames, std::int64_t blockStart);
  std::int64_t clipFrames() const;

  AudioMixer& mixer_;
  int group_;
  std::shared_ptr<AudioClip> clip_;
  std::shared_ptr<const AudioClip> data_;  // clip_ in the mixer's format
  std::shared_ptr<AudioStreamBuffer> stream_;
  bool loop_ = false;
  float volume_ = 1;
  bool mute_ = false;
  bool paused_ = false;
  State state_ = State::Stopped;
  std::int64_t startSample_ = 0;  // Waiting: the clock sample to start at
  bool seekIfLate_ = false;       // Waiting: a late start skips what it missed
  std::int64_t waitLeft_ = 0;     // Waiting and paused: samples left to wait
  std::int64_t position_ = 0;     // Playing: next frame of the clip
  std::int64_t startOffset_ = 0;  // where the next start begins
};

}  // namespace engine
