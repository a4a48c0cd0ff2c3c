/*
 * Sums the channels into blocks of interleaved float samples and moves a frame clock on by each
 * block's length. Blocks are pulled by SDL's audio thread through Callback while a device is open,
 * and by callers of Render otherwise; both paths end in MixBlock, which relies on its caller
 * holding the mutex. That mutex is recursive, so a caller may keep Hold and still use the methods
 * that lock for themselves. The device has its own cycle: OpenDevice records that output is
 * wanted, and HandleEvent reopens it after a loss until CloseDevice withdraws the wish.
 */
#include "engine/audio/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/app/App.h"
#include "engine/scene/Log.h"
#include "engine/scene/ServiceSlot.h"

namespace engine {

// A rate or channel count of zero or less takes the default, since clock() divides by the rate and
// Callback by the channel count: {0, 1} becomes {48000, 1}.
AudioMixer::AudioMixer(AudioFormat format) : format_(format) {
  if (format_.rate <= 0) format_.rate = AudioFormat{}.rate;
  if (format_.channels <= 0) format_.channels = AudioFormat{}.channels;
  ServiceSlot<AudioMixer>::Lend(this);
}

AudioMixer::~AudioMixer() {
  // Comes first so that no callback is still mixing when the channels and the mutex are destroyed.
  CloseDevice();
  ServiceSlot<AudioMixer>::Withdraw(this);
}

AudioMixer* AudioMixer::Current() {
  return ServiceSlot<AudioMixer>::Find();
}

bool AudioMixer::OpenDevice(std::string* error) {
  if (device_ != 0) return true;
  if (!OpenSdlDevice(error)) return false;
  // Set only after a successful open, so a failed first call leaves HandleEvent idle. It stays set
  // when the device is lost later.
  wantDevice_ = true;
  if (!app_ && App::Current()) {
    app_ = App::Current();
    listener_ = app_->AddEventListener([this](const SDL_Event& e) { HandleEvent(e); });
  }
  return true;
}

bool AudioMixer::OpenSdlDevice(std::string* error) {
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (error) *error = "the SDL audio subsystem is not up";
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = format_.rate;
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(format_.channels);
  want.samples = kBlockFrames;
  want.callback = &AudioMixer::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts our format for the hardware.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  device_ = id;
  SDL_PauseAudioDevice(id, 0);
  return true;
}

void AudioMixer::CloseDevice() {
  wantDevice_ = false;
  if (device_ != 0) {
    // Closing waits for a running callback to return.
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  // The App may be gone by now, so the stored pointer is compared with the current one before it
  // is used.
  if (app_ && App::Current() == app_) app_->RemoveEventListener(listener_);
  app_ = nullptr;
  listener_ = 0;
}

void AudioMixer::HandleEvent(const SDL_Event& event) {
  if (!wantDevice_) return;
  // SDL puts a device id in `which` for a removal, but a device index for an arrival, so only the
  // removal is matched against device_.
  bool lost = event.type == SDL_AUDIODEVICEREMOVED && !event.adevice.iscapture && device_ != 0 &&
              event.adevice.which == device_;
  bool arrived = event.type == SDL_AUDIODEVICEADDED && !event.adevice.iscapture && device_ == 0;
  if (!lost && !arrived) return;
  if (lost) {
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  // device_ is 0 here in both cases. If opening fails it stays 0, and the next arrival event tries
  // again.
  std::string error;
  if (!OpenSdlDevice(&error)) {
    // Waits for a device to arrive.
    Log::Error("engine: audio output lost, no device to reopen: " + error);
    return;
  }
  configurationChanged.Emit();
}

AudioChannel& AudioMixer::CreateChannel(int group) {
  auto lock = Hold();
  channels_.push_back(std::unique_ptr<AudioChannel>(new AudioChannel(*this, group)));
  return *channels_.back();
}

void AudioMixer::DestroyChannel(AudioChannel& channel) {
  auto lock = Hold();
  std::erase_if(channels_, [&](const auto& c) { return c.get() == &channel; });
}

std::size_t AudioMixer::channelCount(int group) const {
  auto lock = Hold();
  return static_cast<std::size_t>(std::count_if(
      channels_.begin(), channels_.end(), [&](const auto& c) { return c->group() == group; }));
}

AudioChannel* AudioMixer::FindFreeChannel(int group) const {
  // The lock ends with the return. A caller that must find and start a channel in one step holds
  // the mixer around both.
  auto lock = Hold();
  for (const auto& c : channels_) {
    if (c->group() == group && !c->isPlaying()) return c.get();
  }
  return nullptr;
}

std::vector<AudioChannel*> AudioMixer::Channels(int group) const {
  auto lock = Hold();
  std::vector<AudioChannel*> out;
  for (const auto& c : channels_) {
    if (c->group() == group) out.push_back(c.get());
  }
  return out;
}

std::int64_t AudioMixer::clockSamples() const {
  auto lock = Hold();
  return clock_;
}

double AudioMixer::clock() const {
  return static_cast<double>(clockSamples()) / format_.rate;
}

std::int64_t AudioMixer::SecondsToSamples(double seconds) const {
  // Positive infinity becomes half the integer range, which leaves room to add a clock reading
  // without overflow; negative infinity and NaN become 0.
  if (!std::isfinite(seconds)) return seconds > 0 ? INT64_MAX / 2 : 0;
  return std::llround(seconds * format_.rate);
}

// Every channel gets the same clock value, because the clock moves only after the last one.
// Clamping waits for the full sum: two samples of 0.7 give 1.4, which is cut to 1.0.
void AudioMixer::MixBlock(float* out, std::int64_t frames) {
  std::fill(out, out + frames * format_.channels, 0.0f);
  for (const auto& c : channels_)
    c->Mix(out, frames, clock_);
  for (std::int64_t i = 0; i < frames * format_.channels; ++i) {
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }
  clock_ += frames;
}

void AudioMixer::Callback(void* self, std::uint8_t* stream, int length) {
  auto* mixer = static_cast<AudioMixer*>(self);
  auto lock = mixer->Hold();
  // SDL gives the length in bytes: 8192 bytes of stereo floats are 8192 / 8 = 1024 frames.
  std::int64_t frames =
      length /
      static_cast<std::int64_t>(sizeof(float) * static_cast<std::size_t>(mixer->format_.channels));
  mixer->MixBlock(reinterpret_cast<float*>(stream), frames);
}

bool AudioMixer::Render(float* out, std::int64_t frames) {
  auto lock = Hold();
  if (device_ != 0 || frames < 0) return false;
  MixBlock(out, frames);
  return true;
}

std::vector<float> AudioMixer::Render(std::int64_t frames) {
  // A negative count allocates nothing and is then refused by the other Render, so it gives an
  // empty vector, as an open device does.
  std::vector<float> out(static_cast<std::size_t>(std::max<std::int64_t>(0, frames)) *
                         static_cast<std::size_t>(format_.channels));
  if (!Render(out.data(), frames)) out.clear();
  return out;
}

}  // namespace engine
