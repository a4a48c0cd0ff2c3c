/*
 * Checks that sounds decode from memory or a file into float samples at the mixer's format. Test
 * sounds are synthesised as WAV or Ogg Vorbis bytes, loaded through AudioClip, and compared by
 * length and level; bytes that cannot be decoded must give a null clip and a reason.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/SoundFiles.h"

namespace {

using engine::AudioClip;
using engine::AudioFormat;

constexpr AudioFormat kFormat{48000, 2};

TEST(AudioClipTest, WavFromMemoryKeepsEverySampleAtTheMixerFormat) {
  std::vector<std::int16_t> pcm;
  // The largest value is 479 * 64 = 30656, which still fits 16 bits. Opposite signs on left and
  // right would reveal swapped channels.
  for (int i = 0; i < 480; ++i) {
    pcm.push_back(static_cast<std::int16_t>(i * 64));   // left
    pcm.push_back(static_cast<std::int16_t>(-i * 64));  // right
  }
  auto bytes = soundfiles::Wav16(pcm, 48000, 2);
  std::string error;
  auto clip = AudioClip::LoadMemory(bytes, "se_010_03", kFormat, &error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->name(), "se_010_03");
  EXPECT_EQ(clip->frames(), 480);
  // 480 frames / 48000 per second = 0.01 s.
  EXPECT_DOUBLE_EQ(clip->length(), 0.01);
  EXPECT_EQ(clip->format(), kFormat);
  for (int i : {0, 1, 250, 479}) {
    // Samples are interleaved, so frame i has its left value at 2 * i and its right one after it.
    // Dividing by 32768 maps 16-bit values to the range from -1 to 1.
    EXPECT_FLOAT_EQ(clip->samples()[2 * i], i * 64 / 32768.0f);
    EXPECT_FLOAT_EQ(clip->samples()[2 * i + 1], -i * 64 / 32768.0f);
  }
}

TEST(AudioClipTest, WavFileAtAnotherRateIsResampledOnce) {
  auto dir = std::filesystem::temp_directory_path() / "engine_audio_clip_test";
  std::filesystem::create_directories(dir);
  auto path = dir / "tone.wav";
  std::vector<std::int16_t> pcm(22050 / 2, 8000);  // half a second, mono, 22.05 kHz
  auto bytes = soundfiles::Wav16(pcm, 22050, 1);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  std::string error;
  auto clip = AudioClip::LoadFile(path.string(), kFormat, &error);
  // Removed before the fatal check, so a failed load leaves no folder behind.
  std::filesystem::remove_all(dir);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->name(), "tone");
  // 11025 mono samples * 48000 / 22050 = 24000 frames.
  EXPECT_EQ(clip->frames(), 24000);  // exactly half a second at 48 kHz
  // Mono goes to both channels.
  std::size_t mid = static_cast<std::size_t>(clip->frames() / 2) * 2;
  // The middle of the clip is far from its ends, where resampling can bend a constant level.
  EXPECT_NEAR(clip->samples()[mid], 8000 / 32768.0f, 0.01f);
  EXPECT_NEAR(clip->samples()[mid + 1], 8000 / 32768.0f, 0.01f);
}

TEST(AudioClipTest, OggVorbisDecodesToTheSameSound) {
  auto sine = soundfiles::Sine(440, 1.0, 44100, 2, 0.5f);
  auto bytes = soundfiles::OggVorbis(sine, 44100, 2);
  ASSERT_FALSE(bytes.empty());
  std::string error;
  auto clip = AudioClip::LoadMemory(bytes, "bgm_01_loop", kFormat, &error);
  ASSERT_NE(clip, nullptr) << error;
  // One second at 44100 Hz becomes 48000 frames.
  EXPECT_EQ(clip->frames(), 48000);
  // A 0.5 sine has an RMS of 0.5 / sqrt 2; lossy coding keeps it close.
  EXPECT_NEAR(soundfiles::Rms(clip->samples()), 0.5 / std::sqrt(2.0), 0.02);
}

TEST(AudioClipTest, BadBytesAreRefusedWithAReason) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  auto wav = soundfiles::Wav16(std::vector<std::int16_t>(100, 1), 48000, 1);
  // 30 bytes end inside the header, before any sample data.
  auto truncatedWav = std::vector<std::uint8_t>(wav.begin(), wav.begin() + 30);
  auto ogg = soundfiles::OggVorbis(soundfiles::Sine(440, 0.2, 44100, 1, 0.5f), 44100, 1);
  auto brokenOgg = std::vector<std::uint8_t>(ogg.begin(), ogg.begin() + 40);
  std::vector<Case> cases = {
      {"empty", {}},
      {"not a sound", {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"truncated WAV header", truncatedWav},
      {"Ogg without its headers", brokenOgg},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    std::string error;
    EXPECT_EQ(AudioClip::LoadMemory(tc.bytes, "x", kFormat, &error), nullptr);
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  EXPECT_EQ(AudioClip::LoadFile("/nonexistent/sound.wav", kFormat, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
