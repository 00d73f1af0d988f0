#include "Engine/Platform/Audio.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace Yarv
{

// 64 sounds mixing at once, half of them placed in 3D: one device buffer (1024 frames, 23 ms of
// sound) per iteration. The figure to watch is the share of one core: the time per iteration over
// 23.2 ms (reported as "core_percent"), which should stay well under 5 %.
static void BM_AudioMix64Sounds(benchmark::State& state)
{
    using namespace Platform;
    auto clip = std::make_shared<AudioClip>();
    clip->rate = 22050;
    clip->channelCount = 1;
    clip->samples.resize(22050);
    for (size_t i = 0; i < clip->samples.size(); ++i)
    {
        clip->samples[i] = static_cast<int16_t>(8000.0 * std::sin(0.05 * static_cast<double>(i)));
    }
    AudioMixer mixer;
    for (int i = 0; i < AudioMixer::MAX_CHANNELS; ++i)
    {
        const bool is3D = i % 2 == 0;
        const int channel = mixer.Play(clip, is3D, true, 100.0f);
        mixer.SetVolume(channel, 64 + i);
        mixer.SetPosition(channel, AudioVector{static_cast<float>(i * 50 - 1600), 0.0f, 300.0f});
        mixer.SetPaused(channel, false);
    }
    constexpr int FRAMES = 1024;
    std::vector<int16_t> output(FRAMES * 2);
    for (auto _ : state)
    {
        mixer.Mix(output.data(), FRAMES);
        benchmark::DoNotOptimize(output.data());
    }
    const double bufferSeconds = static_cast<double>(FRAMES) / AudioMixer::OUTPUT_RATE;
    // Elapsed time over the sound produced, in percent: kIsRate | kInvert gives time / value.
    state.counters["core_percent"] = benchmark::Counter(static_cast<double>(state.iterations()) * bufferSeconds / 100.0,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AudioMix64Sounds);

} // namespace Yarv
