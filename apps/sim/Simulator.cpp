#include "apps/sim/Simulator.h"

#include "apps/common/GameView.h"
#include "game/data/DataManager.h"
#include "game/data/PartType.h"
#include "game/mower/ZhiJiaCtr.h"
#include "game/run/GameManager.h"
#include "game/workshop/MergeManager.h"

#include <cmath>
#include <ostream>

namespace sim {

namespace {

game::PartType PartTypeNamed(const Command& c, const std::string& name) {
    for (game::PartType t : {game::PartType::None, game::PartType::DaoPian, game::PartType::ZhiJia,
                             game::PartType::LunTai, game::PartType::TuiJinQi, game::PartType::YinQing})
        if (game::EnumName(t) == name) return t;
    throw ScriptError(c.line,
                      "'" + name + "' is not a part type (DaoPian, ZhiJia, LunTai, TuiJinQi, YinQing, None)");
}

float Fraction(const Command& c, const std::string& text) {
    const double v = std::stod(text);
    if (v < 0.0 || v > 1.0)
        throw ScriptError(c.line, "'" + c.name + "': " + text + " is not a fraction from 0 to 1");
    return static_cast<float>(v);
}

} // namespace

Simulator::Simulator(const game::SessionOptions& options)
    : _session(options), _gestures(_session), _state(_session) {
    _state.State(); // subscribes to the field resets before the first frame
}

void Simulator::Run(double seconds) {
    const auto frames = static_cast<long long>(std::llround(seconds * _session.fps()));
    for (long long i = 0; i < frames; ++i)
        _session.Frame();
}

bool Simulator::Execute(const Command& c, std::ostream& out) {
    const auto& a = c.args;
    if (c.name.empty()) return true;
    if (c.name == "run") {
        const double s = std::stod(a[0]);
        if (s < 0) throw ScriptError(c.line, "'run': seconds must not be negative");
        Run(s);
    } else if (c.name == "frames") {
        const int n = std::stoi(a[0]);
        if (n < 0) throw ScriptError(c.line, "'frames': the count must not be negative");
        for (int i = 0; i < n; ++i)
            _session.Frame();
    } else if (c.name == "tap") {
        _gestures.Tap(*_gestures.ScreenPointOf("lawn"));
    } else if (c.name == "level") {
        game::DataManager::Instance()->Set(PartTypeNamed(c, a[0]), std::stoi(a[1]));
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
    } else if (c.name == "drag") {
        auto from = _gestures.ScreenPointOf(a[0]);
        auto to = _gestures.ScreenPointOf(a[1]);
        if (!from)
            throw ScriptError(c.line, "'drag': no target '" + a[0] + "' (a slot index, lawn, trash or none)");
        if (!to)
            throw ScriptError(c.line, "'drag': no target '" + a[1] + "' (a slot index, lawn, trash or none)");
        _gestures.Drag(*from, *to);
    } else if (c.name == "down" || c.name == "move" || c.name == "up") {
        const eng::Vec2 p = _gestures.FromFractions(Fraction(c, a[0]), Fraction(c, a[1]));
        if (c.name == "down") _gestures.Down(p);
        if (c.name == "move") _gestures.Move(p);
        if (c.name == "up") _gestures.Up(p);
    } else if (c.name == "fill-all" || c.name == "fill-line" || c.name == "clear-3d") {
        auto* merge = _session.runtime().scene().FindObjectOfType<game::MergeManager>();
        if (!merge) throw ScriptError(c.line, "'" + c.name + "': the scene has no MergeManager");
        if (c.name == "fill-all") merge->ShowAllMergeItem(std::stoi(a[0]));
        if (c.name == "fill-line") merge->ShowLineMergeItem(std::stoi(a[0]), PartTypeNamed(c, a[1]));
        if (c.name == "clear-3d") merge->ClearModele3D();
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
        nlohmann::json rows = nlohmann::json::array();
        for (const auto& row : bracket->RunSetConfig())
            rows.push_back(row);
        out << nlohmann::json{{"weaponWidth", rows}}.dump() << '\n';
    }
    return true;
}

} // namespace sim
