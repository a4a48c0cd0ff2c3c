#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioChannel.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Signal.h"

union SDL_Event;

namespace engine {

class App;

// Our own mixer: any number of channels summed in float on SDL's audio
// device, so that a sound can start on an exact sample of the audio clock.
//
// Made without a device it only renders when asked (Render: tests, offline
// work); OpenDevice puts it on SDL's default output device, which then pulls
// blocks from a callback on SDL's audio thread. The device is opened in the
// mixer's own format (SDL converts for the hardware), so clips converted to
// `format()` at load play as they are, whichever device is in use.
//
// When the device goes away (a headset unplugged, say) the mixer opens the
// default device again and raises `configurationChanged` on the main thread
// (the event arrives through the App's SDL event queue, or HandleEvent).
// Channels keep their state; the clock carries on from where it stood.
//
// Main thread only, except Render, which tests call instead of a device.
class AudioMixer {
 public:
  static constexpr int kBlockFrames = 1024;

  explicit AudioMixer(AudioFormat format = {});
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // The mixer made last, while it exists (nullptr once it is destroyed).
  static AudioMixer* Current();

  const AudioFormat& format() const { return format_; }

  // --- device
  // Opens SDL's default output device (the SDL audio subsystem must be up;
  // App brings it up, with the dummy driver when headless) and starts it.
  // While an App runs, its SDL events reach HandleEvent by themselves.
  bool OpenDevice(std::string* error = nullptr);
  // Waits for the device's callback to return: never call it while holding
  // the mixer (Hold).
  void CloseDevice();
  bool hasDevice() const { return device_ != 0; }
  // The SDL device id, 0 without a device.
  std::uint32_t deviceId() const { return device_; }
  // Device removal and arrival. Called by the App's event listener.
  void HandleEvent(const SDL_Event& event);
  // Raised after the output device was lost and opened again.
  Signal<> configurationChanged;

  // --- channels
  // A new channel in `group` (a pool: music, effects), last in creation order.
  AudioChannel& CreateChannel(int group = 0);
  // Removes the channel; references to it are invalid afterwards.
  void DestroyChannel(AudioChannel& channel);
  std::size_t channelCount() const { return channels_.size(); }
  std::size_t channelCount(int group) const;
  // The first channel of the group, in creation order, that is not playing
  // (isPlaying false); nullptr when all play. A pool that may grow asks this
  // first and creates a channel when none is free and it is below its size.
  AudioChannel* FindFreeChannel(int group) const;
  std::vector<AudioChannel*> Channels(int group) const;

  // --- clock
  // Frames rendered since the mixer was made, and that in seconds. The device
  // pulls ahead of what is heard by its buffer; sounds scheduled against the
  // clock keep their distance exactly.
  std::int64_t clockSamples() const;
  double clock() const;
  // Seconds to clock samples, rounded to the nearest sample.
  std::int64_t SecondsToSamples(double seconds) const;

  // Holds the mixer: changes made while the lock is held reach the mix in
  // one block (the intro and loop of a tune scheduled against one clock
  // reading; several channels paused on one sample).
  [[nodiscard]] std::unique_lock<std::recursive_mutex> Hold() const {
    return std::unique_lock(mutex_);
  }

  // --- offline
  // Mixes `frames` frames into `out` (frames x channels floats, overwritten)
  // and advances the clock. False, with `out` untouched, while a device is
  // open (the device is the only one to render then).
  bool Render(float* out, std::int64_t frames);
  std::vector<float> Render(std::int64_t frames);

 private:
  friend class AudioChannel;
  static void Callback(void* self, std::uint8_t* stream, int length);
  void MixBlock(float* out, std::int64_t frames);
  bool OpenSdlDevice(std::string* error);

  AudioFormat format_;
  mutable std::recursive_mutex mutex_;
  std::vector<std::unique_ptr<AudioChannel>> channels_;
  std::int64_t clock_ = 0;
  std::uint32_t device_ = 0;
  bool wantDevice_ = false;  // opened and not closed: reopen when lost
  App* app_ = nullptr;       // whose event listener we added
  int listener_ = 0;
};

}  // namespace engine
