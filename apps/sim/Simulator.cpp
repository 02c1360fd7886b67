/*
 * Ties a game session to the script commands, the lap recorder and an optional off-screen view. A
 * command goes through Execute, which starts the scene and then runs the command's table entry,
 * and that entry works on this object through the CommandCall. The frame observer set in the
 * constructor runs after each frame, whoever asked for the frame.
 */
#include "apps/sim/Simulator.h"

#include "apps/common/OffscreenView.h"
#include "apps/sim/CommandTable.h"
#include "engine/core/OutOfMemory.h"

#include <cmath>
#include <ostream>

namespace sim {

Simulator::Simulator(const game::SessionOptions& options, eng::Log::Cursor logFrom)
    : _session(options), _gestures(_session), _state(_session, logFrom), _laps(_session) {
    // After each frame: the mower's lanes, then the frame's picture when frames are drawn.
    _session.SetFrameObserver([this] {
        // The observer holds `this`, so the simulator must stay at one address while its session
        // runs frames.
        _laps.Record();
        if (_view) _view->Draw();
    });
}

std::string Simulator::DrawEveryFrame() {
    auto view = std::make_unique<game::OffscreenView>(_session);
    const eng::Screen& screen = _session.engine().screen();
    if (std::string failure = view->Start(screen.width(), screen.height()); !failure.empty()) return failure;
    // Kept only once Start has succeeded; after a failure the observer still finds no new view to
    // draw.
    _view = std::move(view);
    // SetDesigner may have been called before there was a view, so the stored flag is applied now.
    _view->view().SetDesigner(_designer);
    _state.SetRenderStats(&_view->view().renderer().stats());
    return {};
}

void Simulator::SetDesigner(bool on) {
    _designer = on;
    if (_view) _view->view().SetDesigner(on);
}

void Simulator::Run(double seconds) {
    // Rounds to the nearest frame: at 60 fps, 0.01 seconds is 0.6 and runs one frame, 0.008 is
    // 0.48 and runs none.
    const auto frames = static_cast<long long>(std::llround(seconds * _session.fps()));
    for (long long i = 0; i < frames; ++i)
        _session.Frame();
}

void Simulator::StartScene() {
    if (_session.runtime().time().frameCount == 0) {
        try {
            _session.runtime().scene().RunStarts();
        } catch (const std::bad_alloc& e) {
            eng::NoteIfOutOfMemory(e, "starting the scene");
        }
        _session.ThrowIfBroken();
    }
}

bool Simulator::Execute(const Command& c, std::ostream& out) {
    // Outside the try, so a failure to start the scene is not blamed on the script line.
    StartScene();
    try {
        return ExecuteChecked(c, out);
    } catch (const ScriptError&) {
        throw;
    } catch (const std::exception& e) {
        // A fault of the game while the line acts still names the line.
        throw ScriptError(c.line, "'" + c.name + "' failed: " + e.what());
    }
}

bool Simulator::ExecuteChecked(const Command& c, std::ostream& out) {
    // A line without a command does nothing and lets the script go on.
    if (c.name.empty()) return true;
    CommandCall call{*this, c, out};
    RequireCommand(c).run(call);
    return !call.quit;
}

} // namespace sim
