// The run's `state` and `settings` as one JSON object each: the simulator's lines and the browser
// page's test hooks, the contract that the end-to-end tests (and tests outside the project) read.
#pragma once

#include "apps/common/FieldResets.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace eng {
struct RenderStats;
}

namespace game {

class GameSession;

class StateWriter {
public:
    /// The first state's `log` holds the lines from the log's place `logFrom` on: by default every
    /// line the process has logged (an app's one run); a test that plays several sessions in one
    /// process passes the place where its session starts.
    explicit StateWriter(GameSession& session, eng::Log::Cursor logFrom = 0);
    StateWriter(const StateWriter&) = delete;
    StateWriter& operator=(const StateWriter&) = delete;

    /// Everything a test may ask about the run now, from the writers of StateFields.h; `log` holds
    /// the lines since the last call, each distinct line once, a repeated one with its count
    /// ("text (x12)"), read through this writer's own place in the log (the log keeps them for
    /// other readers).
    nlohmann::json State();
    /// Every stored key with its value.
    nlohmann::json Settings() const;

    int resets() const { return _resets; }
    /// The counters of the frames drawn off-screen (`--stats`) that the state's `stats` shows;
    /// nullptr (the default): `stats` is null.
    void SetRenderStats(const eng::RenderStats* stats) { _renderStats = stats; }

private:
    GameSession& _session;
    int _resets = 0;
    /// Counts the field resets from the writer's making on, after restarts too.
    FieldResets _resetCount;
    const eng::RenderStats* _renderStats = nullptr;
    eng::Log::Cursor _logRead; ///< the log's place after the lines the last state showed
};

} // namespace game
