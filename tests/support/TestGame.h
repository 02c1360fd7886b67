// The designer's game as the end-to-end tests and the benchmarks start it: the scene and assets
// of the source tree on a memory store of its own (filled first, as a saved game would be), run
// through the simulator so script lines drive it. The game's singletons live in the session's
// runtime, so every started game begins with none.
#pragma once

#include "apps/sim/Simulator.h"
#include "engine/settings/MemorySettingsStore.h"

#include <cstdint>
#include <memory>
#include <string>

namespace mf::test {

struct TestGame {
    /// The seed every started game uses unless a test picks another.
    static constexpr std::uint64_t kSeed = 7;

    eng::MemorySettingsStore store; ///< the game's progress; new with each TestGame
    eng::SettingsStore* settings =
        &store; ///< what the game plays on: `store`, unless a test puts another in front
    std::unique_ptr<::sim::Simulator> sim; ///< the started game; empty before StartSession

    TestGame() = default;
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    /// The designer's scene from the source tree on `settings`, at 60 frames a second and the seed
    /// kSeed; a test changes the lawn, the frame rate or the screen before StartSession.
    game::SessionOptions Options() const;
    /// Starts the game with `options`; a game already running is ended first (the game's managers
    /// are single instances). Throws what the session throws on faulty assets.
    void StartSession(const game::SessionOptions& options);
    /// Runs script lines (separated by newlines, numbered from 1) and returns what they printed.
    std::string Do(const std::string& lines);
};

} // namespace mf::test
