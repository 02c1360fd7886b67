/*
 * Carries out script commands on a game session that has no window. Execute starts the scene if no
 * frame has run yet, then passes the command to ExecuteChecked, which plays frames, changes the
 * game's data directly, or acts as a finger through the gestures. Queries write one JSON line to
 * the given stream. Commands must have been checked by the script's parser first, because
 * arguments are indexed here without a count test. Failures while a command acts leave as
 * ScriptError with the line's number.
 */
#include "apps/sim/Simulator.h"

#include "apps/common/OffscreenView.h"
#include "apps/common/Quote.h"
#include "engine/core/OutOfMemory.h"
#include "game/data/DataManager.h"
#include "game/data/PartType.h"
#include "game/mower/ZhiJiaCtr.h"
#include "game/run/GameManager.h"
#include "game/workshop/ItemPanelCtr.h"
#include "game/workshop/MergeManager.h"
#include "game/workshop/SettingsPanel.h"

#include <cmath>
#include <ostream>

namespace sim {

namespace {

// Text that std::stod refuses throws from here, and Execute turns that into an error with the line
// number.
float Fraction(const Command& c, const std::string& text) {
    const double v = std::stod(text);
    if (v < 0.0 || v > 1.0)
        throw ScriptError(c.line, "'" + c.name + "': " + game::Quote(text) +
                                      " is not a fraction of the screen from 0 to 1 (0 0 is the top left)");
    return static_cast<float>(v);
}

// Locate reports an unreachable target as an empty point plus a reason; this makes the reason the
// script's error, so callers get a usable point or do not continue.
eng::Vec2 Reach(const Command& c, const game::TargetPoint& target) {
    if (!target.point) throw ScriptError(c.line, "'" + c.name + "': " + target.problem);
    return *target.point;
}

} // namespace

// Gestures and state writer are built on the session, so it has to stay declared before them:
// members are initialised in the order of declaration.
Simulator::Simulator(const game::SessionOptions& options)
    : _session(options), _gestures(_session), _state(_session) {
    // Counts the field resets from the first frame; the start-up's log lines (a stored value
    // mended, a damaged file set aside) stay for the first state line.
    _state.Subscribe();
}

std::string Simulator::DrawEveryFrame() {
    auto view = std::make_unique<game::OffscreenView>(_session);
    const eng::Screen& screen = _session.engine().screen();
    // The view is kept only after it has started; on failure the session goes on without an
    // observer, and the state writer's stats are left as they were.
    if (std::string failure = view->Start(screen.width(), screen.height()); !failure.empty()) return failure;
    _view = std::move(view);
    // The state writer now holds a pointer into _view's renderer, and the observer below holds
    // `this`, so neither the view nor the simulator may be replaced or moved while they are in
    // use.
    _state.SetRenderStats(&_view->view().renderer().stats());
    _session.SetFrameObserver([this] { _view->Draw(); });
    return {};
}

void Simulator::Run(double seconds) {
    // Rounds to the nearest frame: 0.5 s at 60 fps is 30 frames, 0.005 s is 0.3 and plays none.
    // Truncating would lose a frame where the product falls just short, as 0.29 * 100 does
    // (28.999...).
    const auto frames = static_cast<long long>(std::llround(seconds * _session.fps()));
    for (long long i = 0; i < frames; ++i)
        _session.Frame();
}

// Does nothing once a frame has been counted. Until then each command comes through here, so
// RunStarts may be called more than once.
void Simulator::StartScene() {
    if (_session.runtime().time().frameCount == 0) {
        try {
            _session.runtime().scene().RunStarts();
        } catch (const std::bad_alloc& e) {
            eng::NoteIfOutOfMemory(e, "starting the scene");
        }
        // A std::bad_alloc was only noted above; this call decides whether the session can go on.
        _session.ThrowIfBroken();
    }
}

bool Simulator::Execute(const Command& c, std::ostream& out) {
    // Outside the try: a failed start belongs to no script line and leaves without a line number.
    StartScene();
    try {
        return ExecuteChecked(c, out);
    } catch (const ScriptError&) {
        // Must come before the general handler, since ScriptError is a std::exception too and
        // would get its "line N" prefix twice.
        throw;
    } catch (const std::exception& e) {
        // A fault of the game while the line acts still names the line.
        throw ScriptError(c.line, "'" + c.name + "' failed: " + e.what());
    }
}

bool Simulator::ExecuteChecked(const Command& c, std::ostream& out) {
    const auto& a = c.args;
    if (c.name.empty()) return true;
    if (c.name == "run") {
        Run(std::stod(a[0])); // the line's limits were checked when it was read
    } else if (c.name == "frames") {
        const long long n = IntegerArg(a[0]);
        for (long long i = 0; i < n; ++i)
            _session.Frame();
    } else if (c.name == "tap") {
        _gestures.Tap(*_gestures.ScreenPointOf("lawn"));
    } else if (c.name == "level") {
        game::DataManager::Instance()->Set(PartTypeArg(c, a[0]), std::stoi(a[1]));
    } else if (c.name == "money") {
        game::DataManager::Instance()->TokenSav.GetSav(game::TokenType::Money).Set(std::stoi(a[0]));
    } else if (c.name == "state") {
        out << _state.State().dump() << '\n';
    } else if (c.name == "settings") {
        out << _state.Settings().dump() << '\n';
    } else if (c.name == "quit") {
        return false;
    } else if (c.name == "buy") {
        // A tap where the button is on screen; nothing when it is hidden.
        if (auto p = _gestures.ScreenPointOf("buy")) {
            _gestures.Tap(*p);
        } else {
            _session.Frame();
        }
    } else if (c.name == "settings-open" || c.name == "settings-close") {
        const bool open = c.name == "settings-open";
        const game::SettingsPanel* panel = _session.runtime().scene().FindObjectOfType<game::SettingsPanel>();
        if (!panel) throw ScriptError(c.line, "'" + c.name + "': the scene has no settings panel");
        // Comparing first makes both lines repeatable: opening an open panel does not tap again.
        if (panel->isOpen() == open) {
            _session.Frame(); // already so: one frame, like a tap that changes nothing
        } else {
            _gestures.Tap(Reach(c, _gestures.Locate(open ? "gear" : "close")));
        }
    } else if (c.name == "toggle") {
        // The word goes straight to Locate, which also knows names such as "gear" and "reset";
        // without this test those would be tapped.
        if (a[0] != "sound" && a[0] != "vibration")
            throw ScriptError(c.line, "'toggle': " + game::Quote(a[0]) + " is not sound or vibration");
        _gestures.Tap(Reach(c, _gestures.Locate(a[0])));
    } else if (c.name == "reset-progress") {
        // Both steps of the button: "Reset progress", then "Sure?"; the game starts afresh.
        const eng::Vec2 reset = Reach(c, _gestures.Locate("reset"));
        _gestures.Tap(reset);
        _gestures.Tap(reset);
    } else if (c.name == "drag") {
        // Both ends are located before the finger goes down, so an unreachable target stops the
        // line with no gesture half done.
        const eng::Vec2 from = Reach(c, _gestures.Locate(a[0]));
        const eng::Vec2 to = Reach(c, _gestures.Locate(a[1]));
        _gestures.Drag(from, to);
    } else if (c.name == "down" || c.name == "move" || c.name == "up") {
        const eng::Vec2 p = _gestures.FromFractions(Fraction(c, a[0]), Fraction(c, a[1]));
        if (c.name == "down") _gestures.Down(p);
        if (c.name == "move") _gestures.Move(p);
        if (c.name == "up") _gestures.Up(p);
    } else if (c.name == "cancel") {
        _gestures.Cancel();
    } else if (c.name == "fill-all" || c.name == "fill-line" || c.name == "clear-3d") {
        auto* merge = _session.runtime().scene().FindObjectOfType<game::MergeManager>();
        if (!merge) throw ScriptError(c.line, "'" + c.name + "': the scene has no MergeManager");
        if (c.name == "fill-all") merge->ShowAllMergeItem(std::stoi(a[0]));
        if (c.name == "fill-line") {
            game::GameManager* gm = game::GameManager::Instance();
            const long long slots =
                gm && gm->inputPanel
                    ? static_cast<long long>(
                          gm->inputPanel->GetComponentsInChildren<game::ItemPanelCtr>(true).size())
                    : 0;
            // 15 slots make 3 rows, so 0 to 2 pass and 3 is refused. Without a manager or panel
            // there are 0 rows and none passes.
            const long long rows = slots / 5;
            const long long row = IntegerArg(a[0]);
            if (row >= rows)
                throw ScriptError(c.line, "'fill-line': " + game::Quote(a[0]) +
                                              " is not a row of the workshop (rows 0 to " +
                                              std::to_string(rows - 1) + ", five slots each)");
            // The row is below `rows` by now, so a huge number was refused before this narrowing
            // cast.
            merge->ShowLineMergeItem(static_cast<std::int32_t>(row), PartTypeArg(c, a[1]));
        }
        if (c.name == "clear-3d") merge->ClearModele3D();
        // All three tools end with one frame.
        _session.Frame();
    } else if (c.name == "screenshot") {
        // A picture of this moment, drawn off-screen at the session's screen size.
        const auto& screen = _session.engine().screen();
        const std::string failure =
            game::TakeScreenshot(_session, a[0], 1, screen.width(), screen.height(), false);
        if (!failure.empty()) throw ScriptError(c.line, "'screenshot': " + failure);
    } else if (c.name == "set-config") {
        auto* bracket = _session.runtime().scene().FindObjectOfType<game::ZhiJiaCtr>();
        if (!bracket) throw ScriptError(c.line, "'set-config': the scene has no ZhiJiaCtr");
        // Made an array explicitly, so that no rows print as [] and not as null.
        nlohmann::json rows = nlohmann::json::array();
        for (const auto& row : bracket->RunSetConfig())
            rows.push_back(row);
        out << nlohmann::json{{"weaponWidth", rows}}.dump() << '\n';
    }
    // True lets the script go on; `quit` alone returns false.
    return true;
}

} // namespace sim
