/*
 * Queues interleaved samples between a producer thread and the mixer, with one mutex around the
 * queue, the played count and the end flag. Push adds at the back and MixInto takes from the
 * front, both in whole frames, so the queue's size stays a multiple of the channel count.
 */
#include "engine/audio/AudioStreamBuffer.h"

#include <algorithm>

namespace engine {

void AudioStreamBuffer::Push(std::span<const float> interleaved) {
  std::size_t channels = static_cast<std::size_t>(format_.channels);
  // With two channels, 7 floats are cut to 6; a stray sample would swap left and right from there
  // on.
  std::size_t whole = interleaved.size() - interleaved.size() % channels;
  std::lock_guard lock(mutex_);
  samples_.insert(samples_.end(), interleaved.begin(),
                  interleaved.begin() + static_cast<std::ptrdiff_t>(whole));
}

void AudioStreamBuffer::EndOfStream() {
  std::lock_guard lock(mutex_);
  ended_ = true;
}

void AudioStreamBuffer::Reset() {
  std::lock_guard lock(mutex_);
  samples_.clear();
  played_ = 0;
  ended_ = false;
}

std::int64_t AudioStreamBuffer::queuedFrames() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::int64_t>(samples_.size()) / format_.channels;
}

std::int64_t AudioStreamBuffer::framesPlayed() const {
  std::lock_guard lock(mutex_);
  return played_;
}

bool AudioStreamBuffer::ended() const {
  std::lock_guard lock(mutex_);
  return ended_;
}

bool AudioStreamBuffer::finished() const {
  std::lock_guard lock(mutex_);
  return ended_ && samples_.empty();
}

std::int64_t AudioStreamBuffer::MixInto(float* out, std::int64_t frames, float gain) {
  std::lock_guard lock(mutex_);
  std::int64_t take =
      std::min<std::int64_t>(frames, static_cast<std::int64_t>(samples_.size()) / format_.channels);
  std::size_t count = static_cast<std::size_t>(take * format_.channels);
  // A gain of zero skips only the adding. The frames are still removed and counted, so a muted
  // stream keeps its time.
  if (gain != 0) {
    auto it = samples_.begin();
    for (std::size_t i = 0; i < count; ++i, ++it)
      out[i] += *it * gain;
  }
  samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(count));
  played_ += take;
  return take;
}

}  // namespace engine
