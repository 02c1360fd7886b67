// The mixer's cost per frame with every voice busy (the game's sounds, both loops gliding), and
// the start-up cost of synthesising the game's sounds. Target: a frame's mix (735 samples at 60
// frames a second) well under 2 % of a 16.7 ms frame.
#include "engine/audio/Mixer.h"
#include "game/feedback/GameSounds.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

constexpr int kFrameSamples = eng::kAudioRate / 60;

void FillEveryVoice(eng::Mixer& mixer, const game::GameSounds& s) {
    const eng::SoundId ids[] = {s.coin, s.buy, s.merge, s.upgrade, s.knock, s.trash, s.boost};
    for (int i = 0; i < eng::Mixer::kVoices; ++i)
        mixer.Play(ids[i % 7], 0.4f, 0.9f + 0.01f * static_cast<float>(i));
}

void BM_MixOneFrameEverySoundPlaying(benchmark::State& state) {
    eng::Mixer mixer;
    const game::GameSounds sounds = game::GameSounds::Make(mixer);
    mixer.SetLoop(sounds.hum, 0.3f, 1.3f);
    mixer.SetLoop(sounds.rustle, 0.15f, 1.0f);
    std::vector<std::int16_t> out(kFrameSamples);
    for (auto _ : state) {
        // Keep every voice busy: restart them whenever one has finished.
        if (mixer.activeVoices() < eng::Mixer::kVoices) {
            state.PauseTiming();
            FillEveryVoice(mixer, sounds);
            state.ResumeTiming();
        }
        mixer.Mix(out.data(), kFrameSamples);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = eng::Mixer::kVoices + 2;
}
BENCHMARK(BM_MixOneFrameEverySoundPlaying)->Unit(benchmark::kMicrosecond);

void BM_SynthesiseTheGameSounds(benchmark::State& state) {
    for (auto _ : state) {
        eng::Mixer mixer;
        benchmark::DoNotOptimize(game::GameSounds::Make(mixer));
    }
}
BENCHMARK(BM_SynthesiseTheGameSounds)->Unit(benchmark::kMillisecond);

} // namespace
