#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <span>

#include "engine/audio/AudioClip.h"

namespace engine {

// Sound that arrives while it plays (a movie's sound track): a producer thread
// pushes frames in the mixer's format, a mixer channel takes them as it plays
// (AudioChannel::SetStream). When the channel finds the buffer empty it plays
// silence and waits for more; once the producer has called EndOfStream and
// everything queued has been played, the channel stops.
class AudioStreamBuffer {
 public:
  explicit AudioStreamBuffer(AudioFormat format = {}) : format_(format) {}

  const AudioFormat& format() const { return format_; }

  // Appends whole frames (a trailing partial frame is dropped).
  void Push(std::span<const float> interleaved);
  // No more frames will come.
  void EndOfStream();
  // Drops everything queued and starts again (counts back to zero).
  void Reset();

  // Frames queued and not yet played.
  std::int64_t queuedFrames() const;
  // Frames played so far: the stream's own clock in frames.
  std::int64_t framesPlayed() const;
  bool ended() const;
  // EndOfStream was called and everything queued has been played.
  bool finished() const;

  // Mixer side: adds up to `frames` queued frames times `gain` into `out`
  // and counts them as played; returns the frames taken.
  std::int64_t MixInto(float* out, std::int64_t frames, float gain);

 private:
  AudioFormat format_;
  mutable std::mutex mutex_;
  std::deque<float> samples_;
  std::int64_t played_ = 0;
  bool ended_ = false;
};

}  // namespace engine
