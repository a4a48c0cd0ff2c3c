/*
 * Keeps the state of one playback voice and adds its sound to the blocks the mixer renders. The
 * control calls only change fields under the mixer's hold, and Mix acts on them later. A start
 * sets Waiting, and Mix turns that into Playing once a block reaches the start sample. Clips are
 * read from data_, while a stream mixes itself in, and setting either one drops the other.
 */
#include "engine/audio/AudioChannel.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/scene/Log.h"

namespace engine {

void AudioChannel::SetClip(std::shared_ptr<AudioClip> clip) {
  std::shared_ptr<const AudioClip> data;
  if (clip) {
    // Conversion runs before the hold is taken, so the mixer is not kept waiting for it. If it
    // fails, clip_ is still set but data_ is null, and StartAt then ignores every start.
    data = clip->ConvertedTo(mixer_.format());
    if (!data) Log::Error("engine: audio clip " + clip->name() + " cannot be converted");
  }
  auto lock = mixer_.Hold();
  clip_ = std::move(clip);
  data_ = std::move(data);
  stream_.reset();
  state_ = State::Stopped;
  paused_ = false;
  position_ = 0;
  startOffset_ = 0;
}

std::shared_ptr<AudioClip> AudioChannel::clip() const {
  auto lock = mixer_.Hold();
  return clip_;
}

void AudioChannel::SetStream(std::shared_ptr<AudioStreamBuffer> stream) {
  if (stream && !(stream->format() == mixer_.format())) {
    Log::Error("engine: audio stream in another format than the mixer's");
    stream.reset();
  }
  auto lock = mixer_.Hold();
  clip_.reset();
  data_.reset();
  stream_ = std::move(stream);
  state_ = State::Stopped;
  paused_ = false;
  position_ = 0;
  startOffset_ = 0;
}

std::shared_ptr<AudioStreamBuffer> AudioChannel::stream() const {
  auto lock = mixer_.Hold();
  return stream_;
}

void AudioChannel::SetLoop(bool loop) {
  auto lock = mixer_.Hold();
  loop_ = loop;
}

bool AudioChannel::loop() const {
  auto lock = mixer_.Hold();
  return loop_;
}

void AudioChannel::SetVolume(float volume) {
  auto lock = mixer_.Hold();
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

float AudioChannel::volume() const {
  auto lock = mixer_.Hold();
  return volume_;
}

void AudioChannel::SetMute(bool mute) {
  auto lock = mixer_.Hold();
  mute_ = mute;
}

bool AudioChannel::mute() const {
  auto lock = mixer_.Hold();
  return mute_;
}

void AudioChannel::StartAt(std::int64_t sample, bool seekIfLate) {
  auto lock = mixer_.Hold();
  // With nothing to play the state stays as it was, so a channel cannot get stuck in Waiting.
  if (!data_ && !stream_) return;
  state_ = State::Waiting;
  paused_ = false;
  startSample_ = sample;
  seekIfLate_ = seekIfLate;
}

void AudioChannel::Play() {
  // StartAt takes the hold again inside this one, so Hold must allow nesting on one thread. The
  // outer hold keeps reading the clock and setting the start a single step.
  auto lock = mixer_.Hold();
  StartAt(mixer_.clock_, false);
}

void AudioChannel::PlayDelayed(double seconds) {
  auto lock = mixer_.Hold();
  std::int64_t delay = seconds > 0 ? mixer_.SecondsToSamples(seconds) : 0;
  StartAt(mixer_.clock_ + delay, false);
}

void AudioChannel::PlayScheduled(double clockTime) {
  PlayAtSample(mixer_.SecondsToSamples(clockTime));
}

void AudioChannel::PlayAtSample(std::int64_t clockSample) {
  StartAt(clockSample, true);
}

void AudioChannel::Pause() {
  auto lock = mixer_.Hold();
  if (state_ == State::Stopped || paused_) return;
  paused_ = true;
  // What is stored is the distance to the start, because the clock may run on during the pause.
  // With a start at 48000 and the clock at 47000, 1000 samples are left; a Resume at 60000 then
  // starts at 61000. A start already past leaves 0.
  if (state_ == State::Waiting) waitLeft_ = std::max<std::int64_t>(0, startSample_ - mixer_.clock_);
}

void AudioChannel::Resume() {
  auto lock = mixer_.Hold();
  if (!paused_) return;
  paused_ = false;
  if (state_ == State::Waiting) startSample_ = mixer_.clock_ + waitLeft_;
}

void AudioChannel::Stop() {
  auto lock = mixer_.Hold();
  state_ = State::Stopped;
  paused_ = false;
  position_ = 0;
  startOffset_ = 0;
}

bool AudioChannel::isPlaying() const {
  auto lock = mixer_.Hold();
  return state_ != State::Stopped && !paused_;
}

bool AudioChannel::isPaused() const {
  auto lock = mixer_.Hold();
  return paused_;
}

std::int64_t AudioChannel::timeSamples() const {
  auto lock = mixer_.Hold();
  if (stream_) return state_ == State::Stopped ? 0 : stream_->framesPlayed();
  // A waiting channel reports startOffset_, since position_ is not set until Mix begins playing.
  return state_ == State::Playing ? position_ : startOffset_;
}

double AudioChannel::time() const {
  return static_cast<double>(timeSamples()) / mixer_.format().rate;
}

void AudioChannel::SetTime(double seconds) {
  SetTimeSamples(seconds > 0 ? mixer_.SecondsToSamples(seconds) : 0);
}

void AudioChannel::SetTimeSamples(std::int64_t frame) {
  auto lock = mixer_.Hold();
  // Streams have no data_, so a seek on them does nothing.
  if (!data_) return;
  std::int64_t frames = clipFrames();
  // The last valid position is frames - 1; the inner max keeps the upper bound at 0 for an empty
  // clip, as clamp needs a range that is not reversed.
  frame = std::clamp<std::int64_t>(frame, 0, std::max<std::int64_t>(0, frames - 1));
  if (state_ == State::Playing) {
    position_ = frame;
  } else {
    startOffset_ = frame;
  }
}

std::int64_t AudioChannel::clipFrames() const {
  return data_ ? data_->frames() : 0;
}

// Adds to `out` and never clears it, so a channel that returns early just leaves the rest of the
// block to the others.
void AudioChannel::Mix(float* out, std::int64_t frames, std::int64_t blockStart) {
  if (state_ == State::Stopped || paused_) return;
  const int channels = mixer_.format().channels;
  std::int64_t at = 0;  // first frame of the block this channel fills
  if (state_ == State::Waiting) {
    // With a block of 512 frames from 1000, a start at 1200 begins 200 frames in, while one at
    // 1512 waits for the next block.
    if (startSample_ >= blockStart + frames) return;
    position_ = startOffset_;
    // The offset serves one start only; a later Play begins at frame 0 unless SetTime is called
    // again.
    startOffset_ = 0;
    state_ = State::Playing;
    if (startSample_ >= blockStart) {
      at = startSample_ - blockStart;
    } else if (seekIfLate_ && data_) {
      // A start due at 900 in a block from 1000 skips 100 frames. Without seekIfLate_, or for a
      // stream, a late start loses nothing and begins at the top of the block.
      position_ += blockStart - startSample_;
      std::int64_t length = clipFrames();
      if (position_ >= length) {
        if (!loop_ || length == 0) {
          state_ = State::Stopped;
          position_ = 0;
          return;
        }
        // A loop keeps its phase: position 2500 in a clip of 1000 frames becomes 500. The length
        // test above keeps this from dividing by zero.
        position_ %= length;
      }
    }
  }
  const float gain = mute_ ? 0.0f : volume_;
  if (stream_) {
    stream_->MixInto(out + at * channels, frames - at, gain);
    if (stream_->finished()) {
      state_ = State::Stopped;
      position_ = 0;
    }
    return;
  }
  const std::int64_t length = clipFrames();
  // An empty looping clip must leave here, as the loop below would take 0 frames each time and
  // never end.
  if (length == 0) {
    state_ = State::Stopped;
    return;
  }
  const float* samples = data_->samples().data();
  while (at < frames) {
    // Each pass ends at the block's end or the clip's, whichever is nearer. At position 90 of 100
    // with 30 frames to fill, it takes 10, wraps to 0 and, if looping, takes 20 more.
    std::int64_t take = std::min(frames - at, length - position_);
    // Zero gain skips only the adding; the position still advances below, so an unmuted channel is
    // where it would have been.
    if (gain != 0) {
      const float* from = samples + position_ * channels;
      float* to = out + at * channels;
      for (std::int64_t i = 0; i < take * channels; ++i)
        to[i] += from[i] * gain;
    }
    at += take;
    position_ += take;
    if (position_ >= length) {
      position_ = 0;
      if (!loop_) {
        state_ = State::Stopped;
        return;
      }
    }
  }
}

}  // namespace engine
