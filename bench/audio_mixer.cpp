// The mixer's cost for one device block: the two music channels and a full
// pool of ten effects, all playing. The device asks for a 1024-frame block
// every 21 ms at 48 kHz; a block must cost a small part of that.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/AudioMixer.h"

namespace {

void BM_MixBlockTwelveChannels(benchmark::State& state) {
  engine::AudioMixer mixer;
  std::vector<float> tone(48000 * 2);
  for (std::size_t i = 0; i < tone.size(); ++i)
    tone[i] = static_cast<float>(i % 97) / 200.0f;
  auto clip = engine::AudioClip::FromSamples(tone, 48000, 2, "tone");
  for (int i = 0; i < 12; ++i) {
    auto& channel = mixer.CreateChannel(i < 2 ? 0 : 1);
    channel.SetClip(clip);
    channel.SetLoop(true);
    channel.SetVolume(0.5f);
    channel.Play();
  }
  std::vector<float> block(engine::AudioMixer::kBlockFrames * 2);
  for (auto _ : state) {
    mixer.Render(block.data(), engine::AudioMixer::kBlockFrames);
    benchmark::DoNotOptimize(block.data());
  }
  state.SetItemsProcessed(state.iterations() * engine::AudioMixer::kBlockFrames);
}
BENCHMARK(BM_MixBlockTwelveChannels);

}  // namespace
