#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::AudioChannel;
using engine::AudioClip;
using engine::AudioFormat;
using engine::AudioMixer;

constexpr AudioFormat kFormat{48000, 2};

// A clip whose frame i holds value(i) on both channels.
template <class F>
std::shared_ptr<AudioClip> MakeClip(const std::string& name, std::int64_t frames, F value) {
  std::vector<float> s;
  for (std::int64_t i = 0; i < frames; ++i) {
    s.push_back(value(i));
    s.push_back(value(i));
  }
  return AudioClip::FromSamples(s, kFormat.rate, kFormat.channels, name, kFormat);
}

// Left channel of a render, one value per frame.
std::vector<float> Left(const std::vector<float>& stereo) {
  std::vector<float> out;
  for (std::size_t i = 0; i < stereo.size(); i += 2)
    out.push_back(stereo[i]);
  return out;
}

// Renders `frames` frames in blocks of `block` (the device's blocks do not
// line up with the sounds either).
std::vector<float> RenderLeft(AudioMixer& mixer, std::int64_t frames, std::int64_t block = 517) {
  std::vector<float> all;
  while (frames > 0) {
    std::int64_t n = std::min(block, frames);
    auto part = Left(mixer.Render(n));
    all.insert(all.end(), part.begin(), part.end());
    frames -= n;
  }
  return all;
}

float IntroValue(std::int64_t i) {
  return 0.1f + static_cast<float>(i) / 8192.0f;
}
float LoopValue(std::int64_t i) {
  return -0.1f - static_cast<float>(i) / 8192.0f;
}

TEST(AudioMixerTest, LoopStartsOnTheSampleAfterTheIntroEnds) {
  AudioMixer mixer(kFormat);
  auto intro = MakeClip("intro", 1000, IntroValue);
  auto loopClip = MakeClip("loop", 700, LoopValue);
  AudioChannel& introChannel = mixer.CreateChannel();
  AudioChannel& loopChannel = mixer.CreateChannel();
  RenderLeft(mixer, 333);  // the clock is not at zero when the tune starts

  introChannel.SetClip(intro);
  loopChannel.SetClip(loopClip);
  loopChannel.SetLoop(true);
  std::int64_t start = mixer.clockSamples();
  {
    auto hold = mixer.Hold();
    introChannel.PlayScheduled(mixer.clock());
    loopChannel.PlayScheduled(mixer.clock() + intro->length());
  }
  auto out = RenderLeft(mixer, 3000);
  ASSERT_EQ(out.size(), 3000u);
  for (std::int64_t i = 0; i < 3000; ++i) {
    float want = i < 1000 ? IntroValue(i) : LoopValue((i - 1000) % 700);
    ASSERT_EQ(out[static_cast<std::size_t>(i)], want) << "frame " << i;
  }
  EXPECT_EQ(mixer.clockSamples(), start + 3000);
  EXPECT_FALSE(introChannel.isPlaying());
  EXPECT_TRUE(loopChannel.isPlaying());
  EXPECT_EQ(loopChannel.timeSamples(), (3000 - 1000) % 700);
}

TEST(AudioMixerTest, ClockSecondsRoundTripToTheSameSample) {
  AudioMixer mixer(kFormat);
  for (std::int64_t sample : {0ll, 1ll, 47999ll, 48000ll * 3600 * 24 + 1, 1ll << 40}) {
    double seconds = static_cast<double>(sample) / kFormat.rate;
    EXPECT_EQ(mixer.SecondsToSamples(seconds), sample);
    // An intro length added to a clock reading lands on the sum of samples.
    EXPECT_EQ(mixer.SecondsToSamples(seconds + 1000.0 / kFormat.rate), sample + 1000);
  }
}

TEST(AudioMixerTest, StartsLandOnTheirSample) {
  struct Case {
    const char* name;
    std::function<void(AudioChannel&, AudioMixer&)> start;
    std::int64_t firstFrame;  // index in the render where clip frame 0 lands
  };
  // Rendering starts at clock sample 1000.
  std::vector<Case> cases = {
      {"now", [](AudioChannel& c, AudioMixer&) { c.Play(); }, 0},
      {"clock time inside the next block",
       [](AudioChannel& c, AudioMixer&) { c.PlayScheduled(1500.0 / 48000); }, 500},
      {"clock time on a block edge",
       [](AudioChannel& c, AudioMixer&) { c.PlayScheduled(1517.0 / 48000); }, 517},
      {"clock time several blocks ahead",
       [](AudioChannel& c, AudioMixer&) { c.PlayAtSample(3001); }, 2001},
      {"delay", [](AudioChannel& c, AudioMixer&) { c.PlayDelayed(0.01); }, 480},
      {"a second start replaces the first",
       [](AudioChannel& c, AudioMixer& m) {
         c.PlayDelayed(0.5);
         c.PlayDelayed(0.02);  // the last start wins
         (void)m;
       },
       960},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    AudioMixer mixer(kFormat);
    AudioChannel& channel = mixer.CreateChannel();
    channel.SetClip(MakeClip("c", 100, [](std::int64_t i) { return 0.5f + i / 1024.0f; }));
    RenderLeft(mixer, 1000);
    tc.start(channel, mixer);
    EXPECT_TRUE(channel.isPlaying());  // waiting counts as playing
    auto out = RenderLeft(mixer, 2200);
    for (std::int64_t i = 0; i < tc.firstFrame; ++i)
      ASSERT_EQ(out[i], 0.0f) << i;
    EXPECT_EQ(out[tc.firstFrame], 0.5f);
    EXPECT_EQ(out[tc.firstFrame + 99], 0.5f + 99 / 1024.0f);
    if (tc.firstFrame + 100 < 2200) {
      EXPECT_EQ(out[tc.firstFrame + 100], 0.0f);
    }
  }
}

TEST(AudioMixerTest, ALateScheduledStartKeepsInStep) {
  AudioMixer mixer(kFormat);
  AudioChannel& channel = mixer.CreateChannel();
  channel.SetClip(MakeClip("c", 100, [](std::int64_t i) { return i / 1024.0f; }));
  RenderLeft(mixer, 1000);
  channel.PlayAtSample(990);  // ten samples ago
  auto out = RenderLeft(mixer, 200);
  EXPECT_EQ(out[0], 10 / 1024.0f);
  EXPECT_EQ(out[89], 99 / 1024.0f);
  EXPECT_EQ(out[90], 0.0f);

  // A one-shot clip whose whole length lies in the past does not play.
  channel.PlayAtSample(mixer.clockSamples() - 100);
  RenderLeft(mixer, 10);
  EXPECT_FALSE(channel.isPlaying());
}

// The sound service's policy for its effect pool, written against the mixer:
// a clip never plays twice at once, the first free channel is taken, the pool
// grows to `size` channels, and a sound with no channel is dropped.
constexpr int kMusic = 0;
constexpr int kEffects = 1;
AudioChannel* PlayEffect(AudioMixer& mixer, const std::shared_ptr<AudioClip>& clip,
                         std::size_t size) {
  for (AudioChannel* c : mixer.Channels(kEffects)) {
    if (c->clip() == clip) c->Stop();
  }
  AudioChannel* channel = mixer.FindFreeChannel(kEffects);
  if (!channel && mixer.channelCount(kEffects) < size) channel = &mixer.CreateChannel(kEffects);
  if (!channel) return nullptr;
  channel->SetClip(clip);
  channel->SetVolume(1);
  channel->Play();
  return channel;
}

TEST(AudioMixerTest, TheEleventhEffectInATenChannelPoolIsDropped) {
  AudioMixer mixer(kFormat);
  // Music plays on channels of its own that the pool never takes.
  AudioChannel& music = mixer.CreateChannel(kMusic);
  music.SetClip(MakeClip("bgm", 10, [](std::int64_t) { return 0.0f; }));
  music.SetLoop(true);
  music.Play();

  std::vector<std::shared_ptr<AudioClip>> effects;
  for (int k = 1; k <= 11; ++k) {
    float level = k / 256.0f;
    std::int64_t frames = k == 1 ? 100 : 10000;  // the first one ends early
    effects.push_back(
        MakeClip("se" + std::to_string(k), frames, [=](std::int64_t) { return level; }));
  }
  for (int k = 0; k < 10; ++k)
    ASSERT_NE(PlayEffect(mixer, effects[k], 10), nullptr) << k;
  EXPECT_EQ(PlayEffect(mixer, effects[10], 10), nullptr);
  EXPECT_EQ(mixer.channelCount(kEffects), 10u);
  EXPECT_EQ(mixer.channelCount(), 11u);

  auto out = RenderLeft(mixer, 200);
  float tenSum = 55 / 256.0f;  // 1 + 2 + ... + 10
  EXPECT_FLOAT_EQ(out[0], tenSum);
  EXPECT_FLOAT_EQ(out[150], tenSum - 1 / 256.0f);  // the first has ended

  // The channel the first effect played on is free again, and is taken.
  AudioChannel* freed = mixer.FindFreeChannel(kEffects);
  ASSERT_NE(freed, nullptr);
  EXPECT_EQ(freed->clip(), effects[0]);
  EXPECT_EQ(PlayEffect(mixer, effects[10], 10), freed);
  out = RenderLeft(mixer, 10);
  EXPECT_FLOAT_EQ(out[0], tenSum - 1 / 256.0f + 11 / 256.0f);

  // Playing an effect again while it plays restarts it on a free channel.
  AudioChannel* again = PlayEffect(mixer, effects[4], 10);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->timeSamples(), 0);
  EXPECT_EQ(mixer.channelCount(kEffects), 10u);
}

TEST(AudioMixerTest, VolumeMutePauseResumeAndStop) {
  AudioMixer mixer(kFormat);
  AudioChannel& c = mixer.CreateChannel();
  auto clip = MakeClip("c", 4000, [](std::int64_t i) { return 0.5f + i / 16384.0f; });
  c.SetClip(clip);
  EXPECT_EQ(c.clip(), clip);
  EXPECT_FALSE(c.isPlaying());
  c.SetVolume(0.5f);
  c.Play();
  auto out = RenderLeft(mixer, 100);
  EXPECT_EQ(out[0], 0.25f);

  c.SetMute(true);  // silent, but the position goes on
  out = RenderLeft(mixer, 100);
  EXPECT_EQ(out[50], 0.0f);
  EXPECT_EQ(c.timeSamples(), 200);
  c.SetMute(false);

  c.Pause();
  EXPECT_FALSE(c.isPlaying());
  EXPECT_TRUE(c.isPaused());
  out = RenderLeft(mixer, 300);
  EXPECT_EQ(out[10], 0.0f);
  EXPECT_EQ(c.timeSamples(), 200);
  c.Resume();
  out = RenderLeft(mixer, 10);
  EXPECT_EQ(out[0], 0.5f * (0.5f + 200 / 16384.0f));

  c.SetTime(1000.0 / 48000);
  out = RenderLeft(mixer, 10);
  EXPECT_EQ(out[0], 0.5f * (0.5f + 1000 / 16384.0f));

  c.SetVolume(3);  // kept within 0..1
  EXPECT_EQ(c.volume(), 1.0f);
  c.SetVolume(-1);
  EXPECT_EQ(c.volume(), 0.0f);

  c.Stop();
  EXPECT_FALSE(c.isPlaying());
  EXPECT_EQ(c.timeSamples(), 0);
  EXPECT_EQ(c.clip(), clip);
  c.SetVolume(1);
  c.Play();
  out = RenderLeft(mixer, 10);
  EXPECT_EQ(out[0], 0.5f);  // from the start again
}

TEST(AudioMixerTest, APausedWaitKeepsWhatIsLeftOfIt) {
  AudioMixer mixer(kFormat);
  AudioChannel& intro = mixer.CreateChannel();
  AudioChannel& loop = mixer.CreateChannel();
  intro.SetClip(MakeClip("intro", 1000, IntroValue));
  loop.SetClip(MakeClip("loop", 700, LoopValue));
  loop.SetLoop(true);
  {
    auto hold = mixer.Hold();
    intro.PlayScheduled(mixer.clock());
    loop.PlayAtSample(mixer.clockSamples() + 1000);
  }
  RenderLeft(mixer, 400);
  {
    auto hold = mixer.Hold();
    intro.Pause();
    loop.Pause();
  }
  auto out = RenderLeft(mixer, 5000);
  EXPECT_EQ(out[4999], 0.0f);
  {
    auto hold = mixer.Hold();
    intro.Resume();
    loop.Resume();
  }
  out = RenderLeft(mixer, 1000);
  EXPECT_EQ(out[0], IntroValue(400));
  EXPECT_EQ(out[599], IntroValue(999));
  EXPECT_EQ(out[600], LoopValue(0));
}

TEST(AudioMixerTest, ClipsInAnotherFormatAreConvertedWhenSet) {
  AudioMixer mixer(kFormat);
  AudioChannel& c = mixer.CreateChannel();
  std::vector<float> mono(2400, 0.25f);  // 0.1 s at 24 kHz
  auto clip = AudioClip::FromSamples(mono, 24000, 1, "mono", AudioFormat{24000, 1});
  ASSERT_NE(clip, nullptr);
  EXPECT_DOUBLE_EQ(clip->length(), 0.1);
  c.SetClip(clip);
  c.Play();
  auto out = mixer.Render(4800);
  EXPECT_NEAR(out[2000], 0.25f, 0.01f);  // left
  EXPECT_NEAR(out[2001], 0.25f, 0.01f);  // right
}

TEST(AudioMixerTest, TheMixIsClampedToFullScale) {
  AudioMixer mixer(kFormat);
  auto loud = MakeClip("loud", 10, [](std::int64_t) { return 0.9f; });
  for (int i = 0; i < 3; ++i) {
    AudioChannel& c = mixer.CreateChannel();
    c.SetClip(loud);
    c.Play();
  }
  EXPECT_EQ(mixer.Render(1)[0], 1.0f);
}

TEST(AudioMixerTest, AStreamPlaysWhatArrivesAndStopsWhenItHasEnded) {
  AudioMixer mixer(kFormat);
  auto stream = std::make_shared<engine::AudioStreamBuffer>(kFormat);
  AudioChannel& c = mixer.CreateChannel();
  c.SetStream(stream);
  c.SetVolume(0.5f);
  std::vector<float> part(200, 0.5f);  // 100 frames
  stream->Push(part);
  c.Play();
  auto out = RenderLeft(mixer, 150);
  EXPECT_EQ(out[99], 0.25f);
  EXPECT_EQ(out[100], 0.0f);  // ran dry: silence, still playing
  EXPECT_TRUE(c.isPlaying());
  stream->Push(part);
  stream->EndOfStream();
  out = RenderLeft(mixer, 150);
  EXPECT_EQ(out[0], 0.25f);  // carries on with what arrived
  EXPECT_EQ(out[100], 0.0f);
  EXPECT_FALSE(c.isPlaying());
  EXPECT_EQ(stream->framesPlayed(), 200);
}

}  // namespace
