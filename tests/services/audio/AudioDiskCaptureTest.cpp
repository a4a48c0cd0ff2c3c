/*
 * Plays a tune through SDL's disk driver and checks the captured samples one by one. The intro and
 * the loop are constant at different levels, so every captured sample shows which part it came
 * from. The mixer's clock decides how long to play, then the device is closed and the file is read
 * back as raw floats.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "services/audio/AudioManager.h"
#include "support/HeadlessApp.h"

namespace {

// Runs only under SDL's disk driver (ctest's audio.DiskCapture), which writes
// what the device pulls into SDL_DISKAUDIOFILE: the tune as the device played
// it, across the intro's end.
class AudioDiskCaptureTest : public support::HeadlessApp {};

TEST_F(AudioDiskCaptureTest, TheIntroHandsOverToTheLoopWithoutASilentFrame) {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  const char* file = std::getenv("SDL_DISKAUDIOFILE");
  // An ordinary run lacks these variables and is skipped rather than failed.
  if (!driver || std::string(driver) != "disk" || !file) GTEST_SKIP() << "needs the disk driver";
  // Removes the capture of an earlier run, so that old samples cannot be taken for new ones.
  std::remove(file);
  AudioManager::SetOutput(AudioManager::Output::Device);
  auto& audio = engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
  ASSERT_TRUE(audio.mixer().hasDevice());
  const engine::AudioFormat format = audio.mixer().format();

  // Two levels that tell the parts apart; neither is ever silent. The intro
  // is no whole number of device blocks.
  const int introFrames = 4800 + 313;
  const int loopFrames = 2400;
  // Makes a clip of one constant level in the device's own rate and channel count, so no
  // conversion alters the values or the length.
  auto level = [&](int frames, float v) {
    return engine::AudioClip::FromSamples(
        std::vector<float>(static_cast<std::size_t>(frames * format.channels), v), format.rate,
        format.channels, "level", format);
  };
  auto tune = std::make_shared<AudioBgmInfo>();
  tune->bgmName = "capture";
  tune->introClip = level(introFrames, 0.5f);
  tune->loopClip = level(loopFrames, 0.25f);
  ASSERT_EQ(tune->introClip->frames(), introFrames);
  audio.PlayBGM(tune, true);
  const std::int64_t start = audio.mixer().clockSamples();
  // The check needs 5,113 intro frames and three loops of 2,400, which is 12,313 frames. The extra
  // 4,096 leave room for silence before the tune.
  while (audio.mixer().clockSamples() < start + introFrames + 3 * loopFrames + 4096)
    frames.Step();
  // Closed before reading, so that the file is no longer being written.
  audio.mixer().CloseDevice();

  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<float> s(bytes.size() / sizeof(float));
  std::memcpy(s.data(), bytes.data(), s.size() * sizeof(float));
  const float v = audio.BGMVolume;
  // The device may have written silence before the tune began; the first sample that is not zero
  // marks its start, which must fall on a whole frame.
  std::size_t first = 0;
  while (first < s.size() && s[first] == 0.0f)
    ++first;
  ASSERT_EQ(first % format.channels, 0u);
  const std::size_t seam = first + static_cast<std::size_t>(introFrames * format.channels);
  const std::size_t end = seam + static_cast<std::size_t>(3 * loopFrames * format.channels);
  ASSERT_GE(s.size(), end);
  std::size_t wrong = 0;
  for (std::size_t i = first; i < end; ++i) {
    const float want = (i < seam ? 0.5f : 0.25f) * v;
    // The comparison is exact, so one silent or repeated frame at the seam shifts the rest and
    // fails. Only the first four mismatches are printed.
    if (s[i] != want && ++wrong < 5) ADD_FAILURE() << "frame " << (i - first) / format.channels;
  }
  EXPECT_EQ(wrong, 0u);
}

}  // namespace
