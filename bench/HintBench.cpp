// What the first-time hints cost a frame: the designer's game on a fresh store, where the first hint
// (buy a part) shows and its words keep clear of the mower as it drives. A frame with the hints and the same
// frame with the hints switched off (their difference is the hints' share), and one layout of the
// mower's box on the hint's layer (the part of it that projects through the cameras).
#include "engine/core/Scene.h"
#include "game/run/PlayerCtr.h"
#include "game/workshop/ComponentsBelow.h"
#include "game/workshop/HintCtr.h"
#include "game/workshop/ScreenLayer.h"
#include "tests/support/TestGame.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <stdexcept>

namespace {

// The simulator's default seed, on a fresh store, out on the lawn.
void Start(mf::test::TestGame& testGame) {
    game::SessionOptions options = testGame.Options();
    options.seed = 1;
    testGame.StartSession(options);
    testGame.sim->Run(5.0);
    const game::HintCtr* hints = game::HintCtr::Current();
    if (!hints || hints->current() == game::Hint::None) throw std::runtime_error("no hint is showing");
}

void TimeFrames(benchmark::State& state, bool hints) {
    mf::test::TestGame game;
    Start(game);
    game::HintCtr::Current()->object().SetActive(hints);
    for (auto _ : state)
        game.sim->session().Frame();
}

void BM_FrameWithTheFirstHint(benchmark::State& state) {
    TimeFrames(state, true);
}
BENCHMARK(BM_FrameWithTheFirstHint)->Unit(benchmark::kMicrosecond);

void BM_FrameWithoutHints(benchmark::State& state) {
    TimeFrames(state, false);
}
BENCHMARK(BM_FrameWithoutHints)->Unit(benchmark::kMicrosecond);

// The mower's box on the hint's layer, each time after the mower and the camera moved one frame
// further: with the renderers found anew (every part of the mower asked for its type), and as the
// hint asks for it, with the renderers kept while the mower's parts stay the same.
void TimeMowerBox(benchmark::State& state, bool keepRenderers) {
    mf::test::TestGame game;
    Start(game);
    const eng::Object& overlay = game::HintCtr::Current()->object();
    const eng::Object& mower = game::PlayerCtr::Instance()->object();
    game::ComponentsBelow<eng::Renderer> parts;
    for (auto _ : state) {
        game.sim->session().Frame();
        const auto start = std::chrono::steady_clock::now();
        const game::ScreenLayer layer(overlay);
        benchmark::DoNotOptimize(keepRenderers ? layer.BoxOf(parts.Of(mower)) : layer.BoxOf(mower));
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void BM_MowerBoxFindingItsRenderers(benchmark::State& state) {
    TimeMowerBox(state, false);
}
BENCHMARK(BM_MowerBoxFindingItsRenderers)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_MowerBoxKeepingItsRenderers(benchmark::State& state) {
    TimeMowerBox(state, true);
}
BENCHMARK(BM_MowerBoxKeepingItsRenderers)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace
