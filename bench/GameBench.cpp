// Cost of the game's own frame, without drawing: all behaviours, tweens and contacts of the
// designer's scene, the simulator's speed in game seconds per wall second, and a lawn of a million
// tufts (`--lawn 250,250`): how long it takes to build, the memory it peaks at, and its frame;
// and a frame's mowing by how densely the tufts stand.
#include "game/run/GrassManager.h"
#include "tests/support/TestGame.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <optional>
#include <sys/resource.h>

namespace {

// Starts the designer's game on `testGame`'s fresh store, with the seed these figures were always
// taken with (the simulator's default).
void Start(mf::test::TestGame& testGame, std::optional<eng::Vec2> lawnArea) {
    game::SessionOptions options = testGame.Options();
    options.seed = 1;
    options.lawnArea = lawnArea;
    testGame.StartSession(options);
}

double PeakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void TimeFrames(benchmark::State& state, std::optional<eng::Vec2> lawnArea) {
    mf::test::TestGame game;
    Start(game, lawnArea);
    game.sim->Run(5.0); // the lawn is built and the mower is cutting
    for (auto _ : state)
        game.sim->session().Frame();
}

void BM_DefaultSceneFrame(benchmark::State& state) {
    TimeFrames(state, std::nullopt);
}
BENCHMARK(BM_DefaultSceneFrame)->Unit(benchmark::kMicrosecond);

// Each iteration plays one minute of game time at the simulator's fixed step of 60 frames a
// second; "gameSecondsPerWallSecond" is the speed-up over real time.
void BM_SimulatorGameSecondsPerWallSecond(benchmark::State& state) {
    constexpr double kGameSeconds = 60.0;
    mf::test::TestGame game;
    Start(game, std::nullopt);
    for (auto _ : state)
        game.sim->Run(kGameSeconds);
    state.counters["gameSecondsPerWallSecond"] = benchmark::Counter(
        kGameSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulatorGameSecondsPerWallSecond)->Unit(benchmark::kMillisecond)->UseRealTime();

// Loading the scene and its first two frames: in the first the lawn's million tufts are made, in
// the second they enter the contact world. "peakMiB" is the process's peak resident memory.
void BM_BuildLawn1M(benchmark::State& state) {
    for (auto _ : state) {
        mf::test::TestGame game;
        Start(game, eng::Vec2(250.0f, 250.0f));
        game.sim->session().Frame();
        game.sim->session().Frame();
        state.PauseTiming(); // tearing the scene down is not part of building it
        game.sim.reset();
        state.ResumeTiming();
    }
    state.counters["peakMiB"] = PeakResidentMiB();
}
BENCHMARK(BM_BuildLawn1M)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_FrameLawn1M(benchmark::State& state) {
    TimeFrames(state, eng::Vec2(250.0f, 250.0f));
}
BENCHMARK(BM_FrameLawn1M)->Unit(benchmark::kMicrosecond);

// Mowing with the widest blades: the designer's lawn (3,200 tufts), then 12,800 tufts packed at
// the densest spacing a lawn may have (0.125: 64 a square unit) over the designer's 10 x 20, and
// the same count spread at the designer's spacing (0.25) over 20 x 40. The denser the tufts, the
// more a blade touches each frame; up to the limit a frame costs no more per tuft than on the
// designer's lawn. Each iteration plays a minute of game time; "perFrame" is one frame's cost.
void TimeMowing(benchmark::State& state, float offset, eng::Vec2 lawnArea) {
    constexpr double kGameSeconds = 60.0;
    double frames = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        mf::test::TestGame game;
        game.settings->SetInt("daopian", 4);
        game.settings->SetInt("zhijia", 4);
        Start(game, lawnArea);
        game::GrassManager::Instance()->offset = offset; // before the first frame builds the grid
        game.sim->Run(1.0);
        state.ResumeTiming();
        game.sim->Run(kGameSeconds);
        frames += kGameSeconds * game.sim->session().fps();
        state.PauseTiming();
        game.sim.reset();
        state.ResumeTiming();
    }
    state.counters["perFrame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MowDesignersLawn(benchmark::State& state) {
    TimeMowing(state, 0.25f, eng::Vec2(10.0f, 20.0f));
}
BENCHMARK(BM_MowDesignersLawn)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MowDensestLawn(benchmark::State& state) {
    TimeMowing(state, 0.125f, eng::Vec2(10.0f, 20.0f));
}
BENCHMARK(BM_MowDensestLawn)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MowSameTuftsSpread(benchmark::State& state) {
    TimeMowing(state, 0.25f, eng::Vec2(20.0f, 40.0f));
}
BENCHMARK(BM_MowSameTuftsSpread)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
