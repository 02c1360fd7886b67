// The headless simulator: a game session at a fixed step, driven by script commands.
#pragma once

#include "apps/common/GameSession.h"
#include "apps/common/Gestures.h"
#include "apps/common/LapRecorder.h"
#include "apps/common/OffscreenView.h"
#include "apps/common/StateWriter.h"
#include "apps/sim/Script.h"

#include <iosfwd>
#include <memory>

namespace sim {

class Simulator {
public:
    /// The session of `options`; the first state's `log` holds the lines from the log's place
    /// `logFrom` on (by default all the process logged, so the start's lines are there too).
    explicit Simulator(const game::SessionOptions& options, eng::Log::Cursor logFrom = 0);

    /// Starts the scene's behaviours before the first frame, as the scene has started on screen
    /// before the first touch; no frame runs. The first script line does it; a run that plays
    /// frames without script lines (the greedy player) starts in its first frame as it always has.
    void StartScene();
    /// Runs one command (the scene started first) by its entry in the command table; false once
    /// the script asked to quit. Throws ScriptError, also for a command the table does not know.
    bool Execute(const Command& c, std::ostream& out);
    /// Advances whole frames covering `seconds` of game time.
    void Run(double seconds);

    game::GameSession& session() { return _session; }
    game::Gestures& gestures() { return _gestures; }
    game::StateWriter& state() { return _state; }
    /// The lanes driven since the last reset and the last lap's lawn, for the map lines.
    const game::LapRecorder& laps() const { return _laps; }
    /// Draws every frame from now on off-screen (at the session's screen size), so the state's
    /// `stats` holds the renderer's counters of the last frame. Returns what failed, or "".
    std::string DrawEveryFrame();
    /// Whether pictures (`screenshot`, and the frames drawn for `stats`) show the designer's overlay.
    void SetDesigner(bool on);
    bool designer() const { return _designer; }

private:
    bool ExecuteChecked(const Command& c, std::ostream& out);

    game::GameSession _session;
    game::Gestures _gestures;
    game::StateWriter _state;
    game::LapRecorder _laps;
    bool _designer = false;
    std::unique_ptr<game::OffscreenView> _view; // last: gone before the session it draws
};

} // namespace sim
