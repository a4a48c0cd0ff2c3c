/*
 * Checks how the mixer opens, loses and regains its output, using SDL's dummy audio device. Device
 * changes are simulated by queued SDL events, which the mixer handles when a frame steps. After a
 * change the tests look at the device, the announcement count and the channel state.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "support/HeadlessApp.h"

namespace {

using engine::AudioMixer;

class AudioDeviceTest : public support::HeadlessApp {
 protected:
  static void PushDeviceEvent(Uint32 type, Uint32 which) {
    SDL_Event e{};
    e.type = type;
    e.adevice.type = type;
    e.adevice.which = which;
    e.adevice.iscapture = 0;
    // SDL_PushEvent returns 1 when the event was queued; 0 means a filter dropped it.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
};

TEST_F(AudioDeviceTest, OpensTheDummyDeviceHeadless) {
  AudioMixer mixer;
  std::string error;
  ASSERT_TRUE(mixer.OpenDevice(&error)) << error;
  EXPECT_TRUE(mixer.hasDevice());
  EXPECT_EQ(AudioMixer::Current(), &mixer);
  // The device renders now; offline rendering is refused.
  std::vector<float> block(8, 0.5f);
  EXPECT_FALSE(mixer.Render(block.data(), 4));
  EXPECT_EQ(block[0], 0.5f);
  mixer.CloseDevice();
  EXPECT_FALSE(mixer.hasDevice());
  EXPECT_TRUE(mixer.Render(block.data(), 4));
  EXPECT_EQ(block[0], 0.0f);
}

TEST_F(AudioDeviceTest, ALostDeviceIsReopenedAndTheChangeAnnounced) {
  AudioMixer mixer;
  ASSERT_TRUE(mixer.OpenDevice());
  int changes = 0;
  mixer.configurationChanged.Add([&] { ++changes; });
  auto& music = mixer.CreateChannel();
  std::vector<float> tone(2000, 0.1f);
  music.SetClip(engine::AudioClip::FromSamples(tone, 48000, 2, "bgm"));
  music.SetLoop(true);
  music.Play();

  // The id differs from the mixer's own, so the event must be ignored.
  PushDeviceEvent(SDL_AUDIODEVICEREMOVED, mixer.deviceId() + 100);  // someone else's
  frames.Step();
  EXPECT_EQ(changes, 0);

  std::uint32_t before = mixer.deviceId();
  PushDeviceEvent(SDL_AUDIODEVICEREMOVED, before);
  EXPECT_EQ(changes, 0);  // reaches game code in the frame, on the main thread
  frames.Step();
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(mixer.hasDevice());
  EXPECT_TRUE(music.isPlaying());  // channels keep their state
}

TEST_F(AudioDeviceTest, WithNoDeviceToReopenItWaitsForOneToArrive) {
  AudioMixer mixer;
  ASSERT_TRUE(mixer.OpenDevice());
  int changes = 0;
  mixer.configurationChanged.Add([&] { ++changes; });
  // Saved while the device is still open, because the removal event has to name it.
  std::uint32_t lostId = mixer.deviceId();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);  // every output gone
  PushDeviceEvent(SDL_AUDIODEVICEREMOVED, lostId);
  frames.Step();
  // The reopening failed, so nothing is announced until a device is back.
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(mixer.hasDevice());

  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  // For an added device SDL passes an index here, not the id of an open device.
  PushDeviceEvent(SDL_AUDIODEVICEADDED, 0);
  frames.Step();
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(mixer.hasDevice());
}

TEST_F(AudioDeviceTest, WithoutAnAudioSubsystemOpeningFailsWithAReason) {
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  AudioMixer mixer;
  std::string error;
  EXPECT_FALSE(mixer.OpenDevice(&error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(mixer.hasDevice());
}

}  // namespace
